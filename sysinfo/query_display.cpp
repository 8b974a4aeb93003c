// The display-devices section, with each adapter's deinterlacing capabilities.
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// The 72 adapter properties. "szDeviceIdentifier" and "szDriverSignDate" are read right after
// "bDriverSignedValid", ahead of their place in the record.
HRESULT ReadDisplayFields(IDxDiagContainer* child, DiagDisplayDevice& d) {
    // A named reader, so that the outcome of the long chain can be asked for in a statement of its
    // own. The container comes first in the parameter list, the reverse of the ReadList callbacks,
    // so this function is called from a lambda and not passed directly.
    PropertyReads reads(child);
    // Each string is the lookup key and must stay paired with its field. Take care when copying
    // lines: display memory reads the localized text before the English one, while driver language
    // does the opposite. The prefix does not settle which reader is used either: iAdapter goes
    // through UInt, lDriverSize through Int. Flags that qualify another flag, such as
    // bDriverSignedValid for bDriverSigned, are stored as they come, with no check of one against
    // the other.
    reads.Text(u"szDeviceName", d.szDeviceName)
        .Text(u"szDescription", d.szDescription)
        .Text(u"szKeyDeviceID", d.szKeyDeviceID)
        .Text(u"szKeyDeviceKey", d.szKeyDeviceKey)
        .Text(u"szManufacturer", d.szManufacturer)
        .Text(u"szChipType", d.szChipType)
        .Text(u"szDACType", d.szDACType)
        .Text(u"szRevision", d.szRevision)
        .Text(u"szDisplayMemoryLocalized", d.szDisplayMemoryLocalized)
        .Text(u"szDisplayMemoryEnglish", d.szDisplayMemoryEnglish)
        .Text(u"szDisplayModeLocalized", d.szDisplayModeLocalized)
        .Text(u"szDisplayModeEnglish", d.szDisplayModeEnglish)
        .UInt(u"dwWidth", d.dwWidth)
        .UInt(u"dwHeight", d.dwHeight)
        .UInt(u"dwBpp", d.dwBpp)
        .UInt(u"dwRefreshRate", d.dwRefreshRate)
        .Text(u"szMonitorName", d.szMonitorName)
        .Text(u"szMonitorMaxRes", d.szMonitorMaxRes)
        .Text(u"szDriverName", d.szDriverName)
        .Text(u"szDriverVersion", d.szDriverVersion)
        .Text(u"szDriverAttributes", d.szDriverAttributes)
        .Text(u"szDriverLanguageEnglish", d.szDriverLanguageEnglish)
        .Text(u"szDriverLanguageLocalized", d.szDriverLanguageLocalized)
        .Text(u"szDriverDateEnglish", d.szDriverDateEnglish)
        .Text(u"szDriverDateLocalized", d.szDriverDateLocalized)
        .Int(u"lDriverSize", d.lDriverSize)
        .Text(u"szMiniVdd", d.szMiniVdd)
        .Text(u"szMiniVddDateLocalized", d.szMiniVddDateLocalized)
        .Text(u"szMiniVddDateEnglish", d.szMiniVddDateEnglish)
        .Int(u"lMiniVddSize", d.lMiniVddSize)
        .Text(u"szVdd", d.szVdd)
        .Bool(u"bCanRenderWindow", d.bCanRenderWindow)
        .Bool(u"bDriverBeta", d.bDriverBeta)
        .Bool(u"bDriverDebug", d.bDriverDebug)
        .Bool(u"bDriverSigned", d.bDriverSigned)
        .Bool(u"bDriverSignedValid", d.bDriverSignedValid)
        .Text(u"szDeviceIdentifier", d.szDeviceIdentifier)
        .Text(u"szDriverSignDate", d.szDriverSignDate)
        .UInt(u"dwDDIVersion", d.dwDDIVersion)
        .Text(u"szDDIVersionEnglish", d.szDDIVersionEnglish)
        .Text(u"szDDIVersionLocalized", d.szDDIVersionLocalized)
        .UInt(u"iAdapter", d.iAdapter)
        .Text(u"szVendorId", d.szVendorId)
        .Text(u"szDeviceId", d.szDeviceId)
        .Text(u"szSubSysId", d.szSubSysId)
        .Text(u"szRevisionId", d.szRevisionId)
        .UInt(u"dwWHQLLevel", d.dwWHQLLevel)
        .Bool(u"bNoHardware", d.bNoHardware)
        .Bool(u"bDDAccelerationEnabled", d.bDDAccelerationEnabled)
        .Bool(u"b3DAccelerationExists", d.b3DAccelerationExists)
        .Bool(u"b3DAccelerationEnabled", d.b3DAccelerationEnabled)
        .Bool(u"bAGPEnabled", d.bAGPEnabled)
        .Bool(u"bAGPExists", d.bAGPExists)
        .Bool(u"bAGPExistenceValid", d.bAGPExistenceValid)
        .Text(u"szDXVAModes", d.szDXVAModes)
        .Text(u"szDDStatusLocalized", d.szDDStatusLocalized)
        .Text(u"szDDStatusEnglish", d.szDDStatusEnglish)
        .Text(u"szD3DStatusLocalized", d.szD3DStatusLocalized)
        .Text(u"szD3DStatusEnglish", d.szD3DStatusEnglish)
        .Text(u"szAGPStatusLocalized", d.szAGPStatusLocalized)
        .Text(u"szAGPStatusEnglish", d.szAGPStatusEnglish)
        .Text(u"szNotesLocalized", d.szNotesLocalized)
        .Text(u"szNotesEnglish", d.szNotesEnglish)
        .Text(u"szRegHelpText", d.szRegHelpText)
        .Text(u"szTestResultDDLocalized", d.szTestResultDDLocalized)
        .Text(u"szTestResultDDEnglish", d.szTestResultDDEnglish)
        .Text(u"szTestResultD3D7Localized", d.szTestResultD3D7Localized)
        .Text(u"szTestResultD3D7English", d.szTestResultD3D7English)
        .Text(u"szTestResultD3D8Localized", d.szTestResultD3D8Localized)
        .Text(u"szTestResultD3D8English", d.szTestResultD3D8English)
        .Text(u"szTestResultD3D9Localized", d.szTestResultD3D9Localized)
        .Text(u"szTestResultD3D9English", d.szTestResultD3D9English);
    // One result stands for all the properties. The caller uses it to decide whether to go on to
    // the deinterlacing capabilities.
    return reads.Result();
}

// Callback for QueryDeinterlaceCaps, run on one capability entry of one adapter. Its failure
// reaches the result of that method, but QueryDisplayDevices drops it there, so it cannot turn a
// well-read adapter into a failed one.
HRESULT ReadDeinterlaceEntry(DiagDeinterlaceCaps& caps, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szD3DInputFormat", caps.szD3DInputFormat)
        .Text(u"szD3DOutputFormat", caps.szD3DOutputFormat)
        .Text(u"szGuid", caps.szGuid)
        .Text(u"szCaps", caps.szCaps)
        .UInt(u"dwNumPreviousOutputFrames", caps.dwNumPreviousOutputFrames)
        .UInt(u"dwNumForwardRefSamples", caps.dwNumForwardRefSamples)
        .UInt(u"dwNumBackwardRefSamples", caps.dwNumBackwardRefSamples)
        .Result();
}

}  // namespace

// Builds a two-level result: a list of adapters, each with its own list of capabilities. The two
// levels treat failure differently, since adapter properties are required and capabilities are
// not. devices is dereferenced without a check and must point to a real vector.
HRESULT DiagInfo::QueryDisplayDevices(std::vector<DiagDisplayDevice*>* devices) {
    // Leaves before rootContainer or the caller's vector is touched, so the vector keeps its
    // former contents.
    if (!IsInitialized()) return E_INVALIDARG;
    // The lambda captures this because QueryDeinterlaceCaps is a member, unlike the free functions
    // that do the plain property reads.
    return diag_frame::ReadList(rootContainer, u"DxDiag_DisplayDevices", *devices,
                                [this](DiagDisplayDevice& device, IDxDiagContainer* child) {
                                    const HRESULT hr = ReadDisplayFields(child, device);
                                    // An adapter whose own properties failed is reported as failed
                                    // at once, and its capabilities are not tried.
                                    if (FAILED(hr)) return hr;
                                    // The capabilities are extras: whatever happens while
                                    // reading them, the adapter counts as read.
                                    QueryDeinterlaceCaps(child, device.deinterlaceCaps);
                                    // hr still holds the outcome of the property reads, which is a
                                    // success at this point. If those gave S_OK and the
                                    // capabilities gave E_FAIL, the callback returns S_OK.
                                    // Returning the capability result here would make an optional
                                    // list decide the fate of the adapter.
                                    return hr;
                                });
}

// The lookup starts at the adapter's container and not at rootContainer, so the name is relative
// to that adapter. There is no initialization check here; QueryDisplayDevices makes it before any
// adapter is read. caps is the list inside the device record, filled in place.
HRESULT DiagInfo::QueryDeinterlaceCaps(IDxDiagContainer* adapter,
                                       std::vector<DiagDeinterlaceCaps*>& caps) {
    return diag_frame::ReadList(adapter, u"DXVADeinterlaceCaps", caps, ReadDeinterlaceEntry);
}
