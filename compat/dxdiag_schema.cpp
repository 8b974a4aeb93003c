/*
 * Holds one constant table of property names and VARIANT types per kind of report container, and
 * hands each out as a read-only span. The tables carry no values, just the type from which a
 * neutral value can be chosen. DxDiagNode::Prop matches names exactly, case included, so the odd
 * spellings here are part of the lookup key. DxDiagNode::Set does not consult these tables and
 * replaces the type along with the value, so a property has to be filled with the setter that fits
 * its row.
 */
#include "compat/dxdiag_schema.h"

namespace {

// Memory and page file sizes are VT_BSTR although their names start with ull: DxDiagValue::CopyTo
// handles no 64-bit number type, so such amounts travel as text. The debug levels are signed
// VT_I4, unlike the VT_UI4 version numbers.
const DxDiagPropertyKind kSystemInfoProps[] = {
    {u"dwOSMajorVersion", VT_UI4},
    {u"dwOSMinorVersion", VT_UI4},
    {u"dwOSBuildNumber", VT_UI4},
    {u"dwOSPlatformID", VT_UI4},
    {u"dwDirectXVersionMajor", VT_UI4},
    {u"dwDirectXVersionMinor", VT_UI4},
    {u"szDirectXVersionLetter", VT_BSTR},
    {u"bDebug", VT_BOOL},
    {u"bNECPC98", VT_BOOL},
    {u"ullPhysicalMemory", VT_BSTR},
    {u"ullUsedPageFile", VT_BSTR},
    {u"ullAvailPageFile", VT_BSTR},
    {u"bNetMeetingRunning", VT_BOOL},
    {u"bIsD3D8DebugRuntimeAvailable", VT_BOOL},
    {u"bIsD3DDebugRuntime", VT_BOOL},
    {u"bIsDInput8DebugRuntimeAvailable", VT_BOOL},
    {u"bIsDInput8DebugRuntime", VT_BOOL},
    {u"bIsDMusicDebugRuntimeAvailable", VT_BOOL},
    {u"bIsDMusicDebugRuntime", VT_BOOL},
    {u"bIsDDrawDebugRuntime", VT_BOOL},
    {u"bIsDPlayDebugRuntime", VT_BOOL},
    {u"bIsDSoundDebugRuntime", VT_BOOL},
    {u"nD3DDebugLevel", VT_I4},
    {u"nDDrawDebugLevel", VT_I4},
    {u"nDIDebugLevel", VT_I4},
    {u"nDMusicDebugLevel", VT_I4},
    {u"nDPlayDebugLevel", VT_I4},
    {u"nDSoundDebugLevel", VT_I4},
    {u"nDShowDebugLevel", VT_I4},
    {u"szWindowsDir", VT_BSTR},
    {u"szBuildLab", VT_BSTR},
    {u"szDxDiagVersion", VT_BSTR},
    {u"szSetupParamEnglish", VT_BSTR},
    {u"szProcessorEnglish", VT_BSTR},
    {u"szSystemManufacturerEnglish", VT_BSTR},
    {u"szSystemModelEnglish", VT_BSTR},
    {u"szBIOSEnglish", VT_BSTR},
    {u"szPhysicalMemoryEnglish", VT_BSTR},
    {u"szCSDVersion", VT_BSTR},
    {u"szDirectXVersionEnglish", VT_BSTR},
    {u"szDirectXVersionLongEnglish", VT_BSTR},
    {u"szMachineNameLocalized", VT_BSTR},
    {u"szOSLocalized", VT_BSTR},
    {u"szOSExLocalized", VT_BSTR},
    {u"szOSExLongLocalized", VT_BSTR},
    {u"szLanguagesLocalized", VT_BSTR},
    {u"szPageFileLocalized", VT_BSTR},
    {u"szTimeLocalized", VT_BSTR},
    {u"szMachineNameEnglish", VT_BSTR},
    {u"szOSEnglish", VT_BSTR},
    {u"szOSExEnglish", VT_BSTR},
    {u"szOSExLongEnglish", VT_BSTR},
    {u"szLanguagesEnglish", VT_BSTR},
    {u"szPageFileEnglish", VT_BSTR},
    {u"szTimeEnglish", VT_BSTR},
};

// The identifier is spelled szDeviceID here but szDeviceId in the display table; a lookup with the
// other spelling finds nothing.
const DxDiagPropertyKind kSystemDeviceProps[] = {
    {u"szDescription", VT_BSTR},
    {u"szDeviceID", VT_BSTR},
};

// The file time is split into two 32-bit halves because VT_UI4 holds no more; a reader joins them
// as high * 2^32 + low, so high 1 and low 5 give 4294967301. lNumBytes is a signed 32-bit count
// and tops out at 2147483647. A neutral false in bExists reads as a missing file, so a file that
// is present needs it set.
const DxDiagPropertyKind kFileProps[] = {
    {u"szName", VT_BSTR},
    {u"szPath", VT_BSTR},
    {u"szVersion", VT_BSTR},
    {u"szLanguageEnglish", VT_BSTR},
    {u"szLanguageLocalized", VT_BSTR},
    {u"dwFileTimeLow", VT_UI4},
    {u"dwFileTimeHigh", VT_UI4},
    {u"szDatestampEnglish", VT_BSTR},
    {u"szDatestampLocalized", VT_BSTR},
    {u"szAttributes", VT_BSTR},
    {u"lNumBytes", VT_I4},
    {u"bExists", VT_BOOL},
    {u"bBeta", VT_BOOL},
    {u"bDebug", VT_BOOL},
    {u"bObsolete", VT_BOOL},
    {u"bProblem", VT_BOOL},
};

// Free and maximum space are text, which leaves room for amounts beyond 32 bits. dwHardDriveIndex
// is the one number in this table, and its neutral 0 looks the same as a real index 0.
const DxDiagPropertyKind kLogicalDiskProps[] = {
    {u"szDriveLetter", VT_BSTR},   {u"szFreeSpace", VT_BSTR}, {u"szMaxSpace", VT_BSTR},
    {u"szFileSystem", VT_BSTR},    {u"szModel", VT_BSTR},     {u"szPNPDeviceID", VT_BSTR},
    {u"dwHardDriveIndex", VT_UI4},
};

// The notes exist as a Localized and an English property; these are separate entries, so setting
// one leaves the other as it was.
const DxDiagPropertyKind kDirectXFilesProps[] = {
    {u"szDXFileNotesLocalized", VT_BSTR},
    {u"szDXFileNotesEnglish", VT_BSTR},
};

// The display mode appears both as text, in the szDisplayMode rows, and as numbers, in dwWidth,
// dwHeight, dwBpp and dwRefreshRate; nothing here keeps the two in step. iAdapter is VT_UI4
// despite its prefix, while szVendorId and szDeviceId are text, unlike the numeric dwVendorID and
// dwProductID of the input device table. bNoHardware is a negative flag, so its neutral false does
// not say that hardware is missing.
const DxDiagPropertyKind kDisplayDeviceProps[] = {
    {u"szDeviceName", VT_BSTR},
    {u"szDescription", VT_BSTR},
    {u"szKeyDeviceID", VT_BSTR},
    {u"szKeyDeviceKey", VT_BSTR},
    {u"szManufacturer", VT_BSTR},
    {u"szChipType", VT_BSTR},
    {u"szDACType", VT_BSTR},
    {u"szRevision", VT_BSTR},
    {u"szDisplayMemoryLocalized", VT_BSTR},
    {u"szDisplayMemoryEnglish", VT_BSTR},
    {u"szDisplayModeLocalized", VT_BSTR},
    {u"szDisplayModeEnglish", VT_BSTR},
    {u"dwWidth", VT_UI4},
    {u"dwHeight", VT_UI4},
    {u"dwBpp", VT_UI4},
    {u"dwRefreshRate", VT_UI4},
    {u"szMonitorName", VT_BSTR},
    {u"szMonitorMaxRes", VT_BSTR},
    {u"szDriverName", VT_BSTR},
    {u"szDriverVersion", VT_BSTR},
    {u"szDriverAttributes", VT_BSTR},
    {u"szDriverLanguageEnglish", VT_BSTR},
    {u"szDriverLanguageLocalized", VT_BSTR},
    {u"szDriverDateEnglish", VT_BSTR},
    {u"szDriverDateLocalized", VT_BSTR},
    {u"lDriverSize", VT_I4},
    {u"szMiniVdd", VT_BSTR},
    {u"szMiniVddDateLocalized", VT_BSTR},
    {u"szMiniVddDateEnglish", VT_BSTR},
    {u"lMiniVddSize", VT_I4},
    {u"szVdd", VT_BSTR},
    {u"bCanRenderWindow", VT_BOOL},
    {u"bDriverBeta", VT_BOOL},
    {u"bDriverDebug", VT_BOOL},
    {u"bDriverSigned", VT_BOOL},
    {u"bDriverSignedValid", VT_BOOL},
    {u"dwDDIVersion", VT_UI4},
    {u"szDDIVersionEnglish", VT_BSTR},
    {u"szDDIVersionLocalized", VT_BSTR},
    {u"iAdapter", VT_UI4},
    {u"szVendorId", VT_BSTR},
    {u"szDeviceId", VT_BSTR},
    {u"szSubSysId", VT_BSTR},
    {u"szRevisionId", VT_BSTR},
    {u"dwWHQLLevel", VT_UI4},
    {u"szDeviceIdentifier", VT_BSTR},
    {u"szDriverSignDate", VT_BSTR},
    {u"bNoHardware", VT_BOOL},
    {u"bDDAccelerationEnabled", VT_BOOL},
    {u"b3DAccelerationExists", VT_BOOL},
    {u"b3DAccelerationEnabled", VT_BOOL},
    {u"bAGPEnabled", VT_BOOL},
    {u"bAGPExists", VT_BOOL},
    {u"bAGPExistenceValid", VT_BOOL},
    {u"szDXVAModes", VT_BSTR},
    {u"szDDStatusLocalized", VT_BSTR},
    {u"szDDStatusEnglish", VT_BSTR},
    {u"szD3DStatusLocalized", VT_BSTR},
    {u"szD3DStatusEnglish", VT_BSTR},
    {u"szAGPStatusLocalized", VT_BSTR},
    {u"szAGPStatusEnglish", VT_BSTR},
    {u"szNotesLocalized", VT_BSTR},
    {u"szNotesEnglish", VT_BSTR},
    {u"szRegHelpText", VT_BSTR},
    {u"szTestResultDDLocalized", VT_BSTR},
    {u"szTestResultDDEnglish", VT_BSTR},
    {u"szTestResultD3D7Localized", VT_BSTR},
    {u"szTestResultD3D7English", VT_BSTR},
    {u"szTestResultD3D8Localized", VT_BSTR},
    {u"szTestResultD3D8English", VT_BSTR},
    {u"szTestResultD3D9Localized", VT_BSTR},
    {u"szTestResultD3D9English", VT_BSTR},
};

const DxDiagPropertyKind kDeinterlaceCapsProps[] = {
    {u"szD3DInputFormat", VT_BSTR},
    {u"szD3DOutputFormat", VT_BSTR},
    {u"szGuid", VT_BSTR},
    {u"szCaps", VT_BSTR},
    {u"dwNumPreviousOutputFrames", VT_UI4},
    {u"dwNumForwardRefSamples", VT_UI4},
    {u"dwNumBackwardRefSamples", VT_UI4},
};

// Two number types meet here: lNumBytes and lAccelerationLevel are signed VT_I4, while the buffer
// counts, rates and memory sizes are VT_UI4. Hardware mixing and 3D buffers are each described by
// six rows, a maximum and a free count for all, static and streaming buffers. A neutral 0 in them
// cannot be told from a device that truly has none.
const DxDiagPropertyKind kSoundDeviceProps[] = {
    {u"dwDevnode", VT_UI4},
    {u"szGuidDeviceID", VT_BSTR},
    {u"szHardwareID", VT_BSTR},
    {u"szRegKey", VT_BSTR},
    {u"szManufacturerID", VT_BSTR},
    {u"szProductID", VT_BSTR},
    {u"szDescription", VT_BSTR},
    {u"szDriverName", VT_BSTR},
    {u"szDriverPath", VT_BSTR},
    {u"szDriverVersion", VT_BSTR},
    {u"szDriverLanguageEnglish", VT_BSTR},
    {u"szDriverLanguageLocalized", VT_BSTR},
    {u"szDriverAttributes", VT_BSTR},
    {u"szDriverDateEnglish", VT_BSTR},
    {u"szDriverDateLocalized", VT_BSTR},
    {u"szOtherDrivers", VT_BSTR},
    {u"szProvider", VT_BSTR},
    {u"szType", VT_BSTR},
    {u"lNumBytes", VT_I4},
    {u"bDriverBeta", VT_BOOL},
    {u"bDriverDebug", VT_BOOL},
    {u"bDriverSigned", VT_BOOL},
    {u"bDriverSignedValid", VT_BOOL},
    {u"lAccelerationLevel", VT_I4},
    {u"bDefaultSoundPlayback", VT_BOOL},
    {u"bDefaultVoicePlayback", VT_BOOL},
    {u"bVoiceManager", VT_BOOL},
    {u"bEAX20Listener", VT_BOOL},
    {u"bEAX20Source", VT_BOOL},
    {u"bI3DL2Listener", VT_BOOL},
    {u"bI3DL2Source", VT_BOOL},
    {u"bZoomFX", VT_BOOL},
    {u"dwFlags", VT_UI4},
    {u"dwMinSecondarySampleRate", VT_UI4},
    {u"dwMaxSecondarySampleRate", VT_UI4},
    {u"dwPrimaryBuffers", VT_UI4},
    {u"dwMaxHwMixingAllBuffers", VT_UI4},
    {u"dwMaxHwMixingStaticBuffers", VT_UI4},
    {u"dwMaxHwMixingStreamingBuffers", VT_UI4},
    {u"dwFreeHwMixingAllBuffers", VT_UI4},
    {u"dwFreeHwMixingStaticBuffers", VT_UI4},
    {u"dwFreeHwMixingStreamingBuffers", VT_UI4},
    {u"dwMaxHw3DAllBuffers", VT_UI4},
    {u"dwMaxHw3DStaticBuffers", VT_UI4},
    {u"dwMaxHw3DStreamingBuffers", VT_UI4},
    {u"dwFreeHw3DAllBuffers", VT_UI4},
    {u"dwFreeHw3DStaticBuffers", VT_UI4},
    {u"dwFreeHw3DStreamingBuffers", VT_UI4},
    {u"dwTotalHwMemBytes", VT_UI4},
    {u"dwFreeHwMemBytes", VT_UI4},
    {u"dwMaxContigFreeHwMemBytes", VT_UI4},
    {u"dwUnlockTransferRateHwBuffers", VT_UI4},
    {u"dwPlayCpuOverheadSwBuffers", VT_UI4},
    {u"szNotesLocalized", VT_BSTR},
    {u"szNotesEnglish", VT_BSTR},
    {u"szRegHelpText", VT_BSTR},
    {u"szTestResultLocalized", VT_BSTR},
    {u"szTestResultEnglish", VT_BSTR},
};

// Shares many names with the sound table, such as szGuidDeviceID and lNumBytes, without a clash,
// because a lookup searches the properties of one container. dwFlags and dwFormats are unsigned,
// so a value with the top bit set, such as 0x80000000, stays positive.
const DxDiagPropertyKind kCaptureDeviceProps[] = {
    {u"szDescription", VT_BSTR},
    {u"szGuidDeviceID", VT_BSTR},
    {u"szDriverName", VT_BSTR},
    {u"szDriverPath", VT_BSTR},
    {u"szDriverVersion", VT_BSTR},
    {u"szDriverLanguageEnglish", VT_BSTR},
    {u"szDriverLanguageLocalized", VT_BSTR},
    {u"szDriverAttributes", VT_BSTR},
    {u"szDriverDateEnglish", VT_BSTR},
    {u"szDriverDateLocalized", VT_BSTR},
    {u"lNumBytes", VT_I4},
    {u"bDriverBeta", VT_BOOL},
    {u"bDriverDebug", VT_BOOL},
    {u"bDefaultSoundRecording", VT_BOOL},
    {u"bDefaultVoiceRecording", VT_BOOL},
    {u"dwFlags", VT_UI4},
    {u"dwFormats", VT_UI4},
};

const DxDiagPropertyKind kMusicProps[] = {
    {u"bDMusicInstalled", VT_BOOL},      {u"szGMFilePath", VT_BSTR},
    {u"szGMFileVersion", VT_BSTR},       {u"bAccelerationEnabled", VT_BOOL},
    {u"bAccelerationExists", VT_BOOL},   {u"szNotesLocalized", VT_BSTR},
    {u"szNotesEnglish", VT_BSTR},        {u"szRegHelpText", VT_BSTR},
    {u"szTestResultLocalized", VT_BSTR}, {u"szTestResultEnglish", VT_BSTR},
};

// The GUID is text, since DxDiagValue::CopyTo has no GUID case; the two channel limits are the
// only numbers in this table.
const DxDiagPropertyKind kMusicPortProps[] = {
    {u"szGuid", VT_BSTR},
    {u"bSoftware", VT_BOOL},
    {u"bKernelMode", VT_BOOL},
    {u"bUsesDLS", VT_BOOL},
    {u"bExternal", VT_BOOL},
    {u"dwMaxAudioChannels", VT_UI4},
    {u"dwMaxChannelGroups", VT_UI4},
    {u"bDefaultPort", VT_BOOL},
    {u"bOutputPort", VT_BOOL},
    {u"szDescription", VT_BSTR},
};

// bPollFlags is a single VT_BOOL in spite of its plural name, so SetBool fits it and SetUInt would
// change its type.
const DxDiagPropertyKind kInputProps[] = {
    {u"bPollFlags", VT_BOOL},
    {u"szInputNotesLocalized", VT_BSTR},
    {u"szInputNotesEnglish", VT_BSTR},
    {u"szRegHelpText", VT_BSTR},
};

// Vendor and product are VT_UI4 here, so 0x1234 comes out as the number 4660 and any hexadecimal
// form is up to the reader. The driver date exists only in its English form, unlike in the display
// and sound tables.
const DxDiagPropertyKind kInputDeviceProps[] = {
    {u"szInstanceName", VT_BSTR},    {u"bAttached", VT_BOOL},
    {u"dwJoystickID", VT_UI4},       {u"dwVendorID", VT_UI4},
    {u"dwProductID", VT_UI4},        {u"dwDevType", VT_UI4},
    {u"szFFDriverName", VT_BSTR},    {u"szFFDriverDateEnglish", VT_BSTR},
    {u"szFFDriverVersion", VT_BSTR}, {u"lFFDriverSize", VT_I4},
};

const DxDiagPropertyKind kDeviceNodeProps[] = {
    {u"dwVendorID", VT_UI4},  {u"dwProductID", VT_UI4},         {u"szDescription", VT_BSTR},
    {u"szLocation", VT_BSTR}, {u"szMatchingDeviceId", VT_BSTR}, {u"szUpperFilters", VT_BSTR},
    {u"szService", VT_BSTR},  {u"szLowerFilters", VT_BSTR},     {u"szOEMData", VT_BSTR},
    {u"szFlags1", VT_BSTR},   {u"szFlags2", VT_BSTR},
};

// Every row is text, the test results included, so the empty text is the neutral value throughout.
// The voice wizard rows list the three Localized names first and then the three English ones, not
// in pairs.
const DxDiagPropertyKind kNetworkProps[] = {
    {u"szNetworkNotesLocalized", VT_BSTR},
    {u"szNetworkNotesEnglish", VT_BSTR},
    {u"szRegHelpText", VT_BSTR},
    {u"szTestResultLocalized", VT_BSTR},
    {u"szTestResultEnglish", VT_BSTR},
    {u"szVoiceWizardFullDuplexTestLocalized", VT_BSTR},
    {u"szVoiceWizardHalfDuplexTestLocalized", VT_BSTR},
    {u"szVoiceWizardMicTestLocalized", VT_BSTR},
    {u"szVoiceWizardFullDuplexTestEnglish", VT_BSTR},
    {u"szVoiceWizardHalfDuplexTestEnglish", VT_BSTR},
    {u"szVoiceWizardMicTestEnglish", VT_BSTR},
};

// A neutral false does not mean the same in each flag: bRegistryOK false reports trouble, while
// bProblem and bFileMissing false report none. An entry for a healthy application therefore needs
// bRegistryOK set to true.
const DxDiagPropertyKind kNetworkAppProps[] = {
    {u"szName", VT_BSTR},
    {u"szGuid", VT_BSTR},
    {u"szExeFile", VT_BSTR},
    {u"szExePath", VT_BSTR},
    {u"szExeVersionLocalized", VT_BSTR},
    {u"szExeVersionEnglish", VT_BSTR},
    {u"szLauncherFile", VT_BSTR},
    {u"szLauncherPath", VT_BSTR},
    {u"szLauncherVersionLocalized", VT_BSTR},
    {u"szLauncherVersionEnglish", VT_BSTR},
    {u"bRegistryOK", VT_BOOL},
    {u"bProblem", VT_BOOL},
    {u"bFileMissing", VT_BOOL},
    {u"dwDXVer", VT_UI4},
};

// bRegistryOK, bProblem and bFileMissing have the same mixed senses as in the application table;
// bInstalled is a further positive flag, which a neutral false leaves as not installed.
const DxDiagPropertyKind kServiceProviderProps[] = {
    {u"szNameLocalized", VT_BSTR},  {u"szNameEnglish", VT_BSTR}, {u"szGuid", VT_BSTR},
    {u"szFile", VT_BSTR},           {u"szPath", VT_BSTR},        {u"szVersionLocalized", VT_BSTR},
    {u"szVersionEnglish", VT_BSTR}, {u"bRegistryOK", VT_BOOL},   {u"bProblem", VT_BOOL},
    {u"bFileMissing", VT_BOOL},     {u"bInstalled", VT_BOOL},    {u"dwDXVer", VT_UI4},
};

// szSPNameEnglish stands before szSPNameLocalized here, while the service provider table has its
// Localized name first. Code that works by name is not affected; code that counts positions would
// be.
const DxDiagPropertyKind kNetworkAdapterProps[] = {
    {u"szAdapterName", VT_BSTR}, {u"szSPNameEnglish", VT_BSTR}, {u"szSPNameLocalized", VT_BSTR},
    {u"szGuid", VT_BSTR},        {u"dwFlags", VT_UI4},
};

const DxDiagPropertyKind kVoiceCodecProps[] = {
    {u"szName", VT_BSTR},
    {u"szGuid", VT_BSTR},
    {u"szDescription", VT_BSTR},
    {u"dwFlags", VT_UI4},
    {u"dwMaxBitsPerSecond", VT_UI4},
};

// ClsidFilter and ClsidCat have no sz prefix although they are VT_BSTR, so the type has to be read
// from the row and not guessed from the name. dwMerit is unsigned: 0x80000000 stays 2147483648 and
// does not turn negative.
const DxDiagPropertyKind kFilterProps[] = {
    {u"szName", VT_BSTR},     {u"szVersion", VT_BSTR},     {u"ClsidFilter", VT_BSTR},
    {u"szFileName", VT_BSTR}, {u"szFileVersion", VT_BSTR}, {u"szCatName", VT_BSTR},
    {u"ClsidCat", VT_BSTR},   {u"dwInputs", VT_UI4},       {u"dwOutputs", VT_UI4},
    {u"dwMerit", VT_UI4},
};

}  // namespace

// The span takes its length from the array, so a new row needs no change here or in the accessors
// below. The arrays live as long as the program, so a caller may keep the span.
std::span<const DxDiagPropertyKind> SystemInfoProps() {
    return kSystemInfoProps;
}
std::span<const DxDiagPropertyKind> SystemDeviceProps() {
    return kSystemDeviceProps;
}
std::span<const DxDiagPropertyKind> FileProps() {
    return kFileProps;
}
std::span<const DxDiagPropertyKind> LogicalDiskProps() {
    return kLogicalDiskProps;
}
std::span<const DxDiagPropertyKind> DirectXFilesProps() {
    return kDirectXFilesProps;
}
std::span<const DxDiagPropertyKind> DisplayDeviceProps() {
    return kDisplayDeviceProps;
}
std::span<const DxDiagPropertyKind> DeinterlaceCapsProps() {
    return kDeinterlaceCapsProps;
}
std::span<const DxDiagPropertyKind> SoundDeviceProps() {
    return kSoundDeviceProps;
}
std::span<const DxDiagPropertyKind> CaptureDeviceProps() {
    return kCaptureDeviceProps;
}
std::span<const DxDiagPropertyKind> MusicProps() {
    return kMusicProps;
}
std::span<const DxDiagPropertyKind> MusicPortProps() {
    return kMusicPortProps;
}
std::span<const DxDiagPropertyKind> InputProps() {
    return kInputProps;
}
std::span<const DxDiagPropertyKind> InputDeviceProps() {
    return kInputDeviceProps;
}
std::span<const DxDiagPropertyKind> DeviceNodeProps() {
    return kDeviceNodeProps;
}
std::span<const DxDiagPropertyKind> NetworkProps() {
    return kNetworkProps;
}
std::span<const DxDiagPropertyKind> NetworkAppProps() {
    return kNetworkAppProps;
}
std::span<const DxDiagPropertyKind> ServiceProviderProps() {
    return kServiceProviderProps;
}
std::span<const DxDiagPropertyKind> NetworkAdapterProps() {
    return kNetworkAdapterProps;
}
std::span<const DxDiagPropertyKind> VoiceCodecProps() {
    return kVoiceCodecProps;
}
std::span<const DxDiagPropertyKind> FilterProps() {
    return kFilterProps;
}
