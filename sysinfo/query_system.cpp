// The system-information and system-devices sections, and the driver-file records that the
// system devices, logical disks, DirectX files and input device trees share.
#include "compat/wide_string.h"
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// Reads the 55 plain fields of the system record, in record order.
HRESULT ReadSystemFields(IDxDiagContainer* section, DiagSystemInfo& info) {
    // The container is only borrowed: QuerySystemInfo holds the reference that keeps it alive
    // during the reads.
    PropertyReads reads(section);
    // The method has to fit the width and sign of the field. The three memory counters use UInt64,
    // because 32 bits end at 4,294,967,295 and 8 GB is already 8,589,934,592 bytes; the debug
    // levels are signed and use Int.
    reads.UInt(u"dwOSMajorVersion", info.dwOSMajorVersion)
        .UInt(u"dwOSMinorVersion", info.dwOSMinorVersion)
        .UInt(u"dwOSBuildNumber", info.dwOSBuildNumber)
        .UInt(u"dwOSPlatformID", info.dwOSPlatformID)
        .UInt(u"dwDirectXVersionMajor", info.dwDirectXVersionMajor)
        .UInt(u"dwDirectXVersionMinor", info.dwDirectXVersionMinor)
        .Text(u"szDirectXVersionLetter", info.szDirectXVersionLetter)
        .Bool(u"bDebug", info.bDebug)
        .Bool(u"bNECPC98", info.bNECPC98)
        .UInt64(u"ullPhysicalMemory", info.ullPhysicalMemory)
        .UInt64(u"ullUsedPageFile", info.ullUsedPageFile)
        .UInt64(u"ullAvailPageFile", info.ullAvailPageFile)
        .Bool(u"bNetMeetingRunning", info.bNetMeetingRunning)
        .Bool(u"bIsD3D8DebugRuntimeAvailable", info.bIsD3D8DebugRuntimeAvailable)
        .Bool(u"bIsD3DDebugRuntime", info.bIsD3DDebugRuntime)
        .Bool(u"bIsDInput8DebugRuntimeAvailable", info.bIsDInput8DebugRuntimeAvailable)
        .Bool(u"bIsDInput8DebugRuntime", info.bIsDInput8DebugRuntime)
        .Bool(u"bIsDMusicDebugRuntimeAvailable", info.bIsDMusicDebugRuntimeAvailable)
        .Bool(u"bIsDMusicDebugRuntime", info.bIsDMusicDebugRuntime)
        .Bool(u"bIsDDrawDebugRuntime", info.bIsDDrawDebugRuntime)
        .Bool(u"bIsDPlayDebugRuntime", info.bIsDPlayDebugRuntime)
        .Bool(u"bIsDSoundDebugRuntime", info.bIsDSoundDebugRuntime)
        .Int(u"nD3DDebugLevel", info.nD3DDebugLevel)
        .Int(u"nDDrawDebugLevel", info.nDDrawDebugLevel)
        .Int(u"nDIDebugLevel", info.nDIDebugLevel)
        .Int(u"nDMusicDebugLevel", info.nDMusicDebugLevel)
        .Int(u"nDPlayDebugLevel", info.nDPlayDebugLevel)
        .Int(u"nDSoundDebugLevel", info.nDSoundDebugLevel)
        .Int(u"nDShowDebugLevel", info.nDShowDebugLevel)
        .Text(u"szWindowsDir", info.szWindowsDir)
        .Text(u"szBuildLab", info.szBuildLab)
        .Text(u"szDxDiagVersion", info.szDxDiagVersion)
        .Text(u"szSetupParamEnglish", info.szSetupParamEnglish)
        .Text(u"szProcessorEnglish", info.szProcessorEnglish)
        .Text(u"szSystemManufacturerEnglish", info.szSystemManufacturerEnglish)
        .Text(u"szSystemModelEnglish", info.szSystemModelEnglish)
        .Text(u"szBIOSEnglish", info.szBIOSEnglish)
        .Text(u"szPhysicalMemoryEnglish", info.szPhysicalMemoryEnglish)
        .Text(u"szCSDVersion", info.szCSDVersion)
        .Text(u"szDirectXVersionEnglish", info.szDirectXVersionEnglish)
        .Text(u"szDirectXVersionLongEnglish", info.szDirectXVersionLongEnglish)
        .Text(u"szMachineNameLocalized", info.szMachineNameLocalized)
        .Text(u"szOSLocalized", info.szOSLocalized)
        .Text(u"szOSExLocalized", info.szOSExLocalized)
        .Text(u"szOSExLongLocalized", info.szOSExLongLocalized)
        .Text(u"szLanguagesLocalized", info.szLanguagesLocalized)
        .Text(u"szPageFileLocalized", info.szPageFileLocalized)
        .Text(u"szTimeLocalized", info.szTimeLocalized)
        .Text(u"szMachineNameEnglish", info.szMachineNameEnglish)
        .Text(u"szOSEnglish", info.szOSEnglish)
        .Text(u"szOSExEnglish", info.szOSExEnglish)
        .Text(u"szOSExLongEnglish", info.szOSExLongEnglish)
        .Text(u"szLanguagesEnglish", info.szLanguagesEnglish)
        .Text(u"szPageFileEnglish", info.szPageFileEnglish)
        .Text(u"szTimeEnglish", info.szTimeEnglish);
    // The chain's outcome for all the fields; QuerySystemInfo goes on to the CPU words only if it
    // is a success.
    return reads.Result();
}

// Reads the four words of every extended CPU function; the property names are built as
// "ExtendedCPUFunctionBitmasks_0x800000" + two hex digits + "_bits" + the word's bit range.
HRESULT ReadCpuBitmasks(IDxDiagContainer* section, DiagSystemInfo& info) {
    // The order must match the words array below, since one index picks both the name's ending and
    // the field it fills.
    constexpr LPCWSTR kSuffixes[4] = {u"0_31", u"32_63", u"64_95", u"96_127"};
    // The count bounds both the record's array and the functions asked for, so raising it also
    // asks for further property names.
    for (int i = 0; i < kExtendedCpuFunctionCount; ++i) {
        WCHAR base[diag_frame::kNameChars];
        // Numbering starts at 9 and is written as at least two lower-case hex digits: i = 0 gives
        // "09", hence 0x80000009, and i = 1 gives "0a".
        HRESULT hr = StringCchPrintfW(base, diag_frame::kNameChars,
                                      u"ExtendedCPUFunctionBitmasks_0x800000%0.2x_bits", i + 9);
        // A name that does not fit the buffer ends the read here, so a shortened name is never
        // looked up.
        if (FAILED(hr)) return hr;
        // A reference, so the pointers taken from it write straight into the caller's record and
        // not into a copy.
        DiagCpuFunctionBitmasks& entry = info.extendedCpuFunctionBitmasks[i];
        // Lowest bits first, in step with kSuffixes: word 1 pairs "32_63" with bits32_63.
        DWORD* words[4] = {&entry.bits0_31, &entry.bits32_63, &entry.bits64_95, &entry.bits96_127};
        for (int word = 0; word < 4; ++word) {
            // Each word starts again from the unchanged base. Appending to the previous name would
            // give "..._bits0_3132_63".
            WCHAR name[diag_frame::kNameChars];
            hr = StringCchCopyW(name, diag_frame::kNameChars, base);
            // Copy, append and read each run only if the step before succeeded, so the single test
            // below covers all three.
            if (SUCCEEDED(hr)) hr = StringCchCatW(name, diag_frame::kNameChars, kSuffixes[word]);
            if (SUCCEEDED(hr)) hr = DiagInfo::GetUIntProperty(section, name, words[word]);
            // The first failure ends the whole read; words stored before it stay in the record.
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

}  // namespace

// Replaces the caller's record with a new one and fills it in two passes, plain fields and then
// CPU words. *info must be null or point to a record made with new, since it is deleted here. The
// new record is handed over before anything is read, so after a later failure the caller still
// owns one, possibly filled only in part.
HRESULT DiagInfo::QuerySystemInfo(DiagSystemInfo** info) {
    // Comes before the replacement, so an uninitialized object leaves the caller's old record in
    // place.
    if (!IsInitialized()) return E_INVALIDARG;
    // Allocated before the old record is deleted: if new throws, *info still points to a live
    // record.
    auto* record = new DiagSystemInfo();
    // Deleting null does nothing, so a first call with *info set to null needs no special case.
    delete *info;
    *info = record;

    // Releases its reference on every return path below.
    ComPtr<IDxDiagContainer> section;
    // Any reason for not opening the section becomes E_FAIL, while failures of the reads further
    // down keep their own codes.
    if (FAILED(diag_frame::OpenRecordContainer(rootContainer, u"DxDiag_SystemInfo", section))) {
        return E_FAIL;
    }
    // A failure here skips the CPU words, which then keep what the constructor gave them.
    const HRESULT hr = ReadSystemFields(section.Get(), *record);
    if (FAILED(hr)) return hr;
    // The last step decides the result: S_OK means that both passes went through.
    return ReadCpuBitmasks(section.Get(), *record);
}

// Reads a nested list: for each device two texts, then the list of its driver files from the same
// child container. The lambda captures this because QueryDriverList is a member function.
HRESULT DiagInfo::QuerySystemDevices(std::vector<DiagSystemDevice*>* devices) {
    if (!IsInitialized()) return E_INVALIDARG;
    return diag_frame::ReadList(rootContainer, u"DxDiag_SystemDevices", *devices,
                                [this](DiagSystemDevice& device, IDxDiagContainer* child) {
                                    // The texts come first, and their status decides whether the
                                    // device's drivers are looked at.
                                    const HRESULT hr =
                                        PropertyReads(child)
                                            .Text(u"szDescription", device.szDescription)
                                            .Text(u"szDeviceID", device.szDeviceID)
                                            .Result();
                                    if (FAILED(hr)) return hr;
                                    // The status of the inner list becomes the status of this
                                    // device, so ReadList sees a driver failure just as it sees a
                                    // failed text.
                                    return QueryDriverList(child, device.drivers);
                                });
}

// Reads the file records below the "Drivers" child of owner. The owner may be any container with
// such a child, which is what lets different device trees share this code.
HRESULT DiagInfo::QueryDriverList(IDxDiagContainer* owner, std::vector<DiagFileRecord*>& drivers) {
    return diag_frame::ReadList(owner, u"Drivers", drivers,
                                [this](DiagFileRecord& file, IDxDiagContainer* child) {
                                    // Adapts the call: ReadList hands over a reference, while
                                    // QueryFileRecord takes a pointer, which is therefore never
                                    // null on this route.
                                    return QueryFileRecord(&file, child);
                                });
}

// Fills one file record; file must not be null. The file time arrives as two 32-bit halves and is
// stored that way. A reader joins them as high * 2^32 + low, so high 1 and low 0 mean
// 4,294,967,296.
HRESULT DiagInfo::QueryFileRecord(DiagFileRecord* file, IDxDiagContainer* container) {
    // The path is read before the name, although the name comes first in the record.
    return PropertyReads(container)
        .Text(u"szPath", file->szPath)
        .Text(u"szName", file->szName)
        .Text(u"szVersion", file->szVersion)
        .Text(u"szLanguageEnglish", file->szLanguageEnglish)
        .Text(u"szLanguageLocalized", file->szLanguageLocalized)
        .UInt(u"dwFileTimeLow", file->dwFileTimeLow)
        .UInt(u"dwFileTimeHigh", file->dwFileTimeHigh)
        .Text(u"szDatestampEnglish", file->szDatestampEnglish)
        .Text(u"szDatestampLocalized", file->szDatestampLocalized)
        .Text(u"szAttributes", file->szAttributes)
        .Int(u"lNumBytes", file->lNumBytes)
        .Bool(u"bExists", file->bExists)
        .Bool(u"bBeta", file->bBeta)
        .Bool(u"bDebug", file->bDebug)
        .Bool(u"bObsolete", file->bObsolete)
        .Bool(u"bProblem", file->bProblem)
        .Result();
}
