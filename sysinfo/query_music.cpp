// The music section: the DirectMusic record and its ports.
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// Run by ReadList for each port of QueryMusicInfo. The default-port flag is stored per port, and
// nothing here checks that exactly one port carries it.
HRESULT ReadMusicPort(DiagMusicPort& port, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szGuid", port.szGuid)
        .Bool(u"bSoftware", port.bSoftware)
        .Bool(u"bKernelMode", port.bKernelMode)
        .Bool(u"bUsesDLS", port.bUsesDLS)
        .Bool(u"bExternal", port.bExternal)
        .UInt(u"dwMaxAudioChannels", port.dwMaxAudioChannels)
        .UInt(u"dwMaxChannelGroups", port.dwMaxChannelGroups)
        .Bool(u"bDefaultPort", port.bDefaultPort)
        .Bool(u"bOutputPort", port.bOutputPort)
        .Text(u"szDescription", port.szDescription)
        .Result();
}

}  // namespace

// Reads the section's properties, then the ports. The new record replaces the one in *info before
// anything is read, so a failed query does not bring the earlier data back; the caller is left
// with the new, possibly incomplete record.
HRESULT DiagInfo::QueryMusicInfo(DiagMusicInfo** info) {
    if (!IsInitialized()) return E_INVALIDARG;
    // The old record is given up only after this allocation has succeeded.
    auto* record = new DiagMusicInfo();
    FreeMusicInfo(*info);
    *info = record;

    {
        ComPtr<IDxDiagContainer> section;
        if (FAILED(
                diag_frame::OpenRecordContainer(rootContainer, u"DxDiag_DirectMusic", section))) {
            // The code from the failed open is not kept; callers see E_FAIL.
            return E_FAIL;
        }
        const HRESULT hr = PropertyReads(section.Get())
                               .Bool(u"bDMusicInstalled", record->bDMusicInstalled)
                               .Text(u"szGMFilePath", record->szGMFilePath)
                               .Text(u"szGMFileVersion", record->szGMFileVersion)
                               .Bool(u"bAccelerationEnabled", record->bAccelerationEnabled)
                               .Bool(u"bAccelerationExists", record->bAccelerationExists)
                               .Text(u"szNotesLocalized", record->szNotesLocalized)
                               .Text(u"szNotesEnglish", record->szNotesEnglish)
                               .Text(u"szRegHelpText", record->szRegHelpText)
                               .Text(u"szTestResultLocalized", record->szTestResultLocalized)
                               .Text(u"szTestResultEnglish", record->szTestResultEnglish)
                               .Result();
        // Without the section's properties the ports are not tried, so their list stays as the new
        // record had it.
        if (FAILED(hr)) return hr;
    }
    // The dotted path leads from rootContainer through the section to its ports, so the section
    // pointer released above is not needed.
    return diag_frame::ReadList(rootContainer, u"DxDiag_DirectMusic.DxDiag_DirectMusicPorts",
                                record->ports, ReadMusicPort);
}
