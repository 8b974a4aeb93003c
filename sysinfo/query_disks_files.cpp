// The logical-disks and DirectX-files sections.
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// A DirectX file: every field of the file record but its path, which this section leaves empty.
HRESULT ReadDirectXFile(DiagFileRecord& file, IDxDiagContainer* child) {
    // Takes the record first and the container second, the shape ReadList calls back with, so
    // QueryDirectXFiles can pass it by name. The file time stays split into its low and high
    // halves; nothing here joins them.
    return PropertyReads(child)
        .Text(u"szName", file.szName)
        .Text(u"szVersion", file.szVersion)
        .Text(u"szLanguageEnglish", file.szLanguageEnglish)
        .Text(u"szLanguageLocalized", file.szLanguageLocalized)
        .UInt(u"dwFileTimeLow", file.dwFileTimeLow)
        .UInt(u"dwFileTimeHigh", file.dwFileTimeHigh)
        .Text(u"szDatestampEnglish", file.szDatestampEnglish)
        .Text(u"szDatestampLocalized", file.szDatestampLocalized)
        .Text(u"szAttributes", file.szAttributes)
        .Int(u"lNumBytes", file.lNumBytes)
        .Bool(u"bExists", file.bExists)
        .Bool(u"bBeta", file.bBeta)
        .Bool(u"bDebug", file.bDebug)
        .Bool(u"bObsolete", file.bObsolete)
        .Bool(u"bProblem", file.bProblem)
        .Result();
}

}  // namespace

// The section container is itself the list, so there is no section record to fill first. Each
// entry is read in two steps, its own properties and then its driver list. disks is dereferenced
// without a check and must point to a real vector.
HRESULT DiagInfo::QueryLogicalDisks(std::vector<DiagLogicalDisk*>* disks) {
    if (!IsInitialized()) return E_INVALIDARG;
    return diag_frame::ReadList(rootContainer, u"DxDiag_LogicalDisks", *disks,
                                [this](DiagLogicalDisk& disk, IDxDiagContainer* child) {
                                    const HRESULT hr =
                                        PropertyReads(child)
                                            .Text(u"szDriveLetter", disk.szDriveLetter)
                                            .Text(u"szFreeSpace", disk.szFreeSpace)
                                            .Text(u"szMaxSpace", disk.szMaxSpace)
                                            .Text(u"szFileSystem", disk.szFileSystem)
                                            .Text(u"szModel", disk.szModel)
                                            .Text(u"szPNPDeviceID", disk.szPNPDeviceID)
                                            .UInt(u"dwHardDriveIndex", disk.dwHardDriveIndex)
                                            .Result();
                                    if (FAILED(hr)) return hr;
                                    // The driver list decides the outcome for the whole disk: if
                                    // the properties read well but this call fails, the callback
                                    // reports that failure.
                                    return QueryDriverList(child, disk.drivers);
                                });
}

// *files must be initialized on entry, because its old value goes to FreeDirectXFiles. Once that
// swap is done, every return leaves the new record in *files, possibly only partly filled after a
// failure.
HRESULT DiagInfo::QueryDirectXFiles(DiagDirectXFiles** files) {
    if (!IsInitialized()) return E_INVALIDARG;
    // Allocating before freeing means that a throwing new leaves the caller's old record in place.
    auto* record = new DiagDirectXFiles();
    FreeDirectXFiles(*files);
    *files = record;

    {
        ComPtr<IDxDiagContainer> section;
        if (FAILED(
                diag_frame::OpenRecordContainer(rootContainer, u"DxDiag_DirectXFiles", section))) {
            // Any failure to open the section becomes E_FAIL, while property and list failures
            // keep their own codes.
            return E_FAIL;
        }
        const HRESULT hr = PropertyReads(section.Get())
                               .Text(u"szDXFileNotesLocalized", record->szDXFileNotesLocalized)
                               .Text(u"szDXFileNotesEnglish", record->szDXFileNotesEnglish)
                               .Result();
        if (FAILED(hr)) return hr;
    }
    // The file list is read from the same container, opened afresh.
    return diag_frame::ReadList(rootContainer, u"DxDiag_DirectXFiles", record->files,
                                ReadDirectXFile);
}
