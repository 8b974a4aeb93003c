/*
 * Holds the report as a tree of plain data: DiagInfo points to the section records, and these
 * point through vectors to files, ports, filters and device nodes. The section readers fill the
 * fields through typed getters, and a field's C++ type decides which getter fits: DWORD takes
 * VT_UI4, LONG takes VT_I4, BOOL takes VT_BOOL, and ULONGLONG takes decimal text. Changing a
 * field's type therefore changes which properties are accepted. A new vector in a record also
 * needs a matching line in DiagInfo's clean-up member for that record, or its elements leak.
 */
#pragma once
// The records of the diagnostic report. Each is one fixed-size allocation with its texts inline;
// a field that holds one provider property bears that property's name. Every field starts empty
// (0 or ""), so a field a reader never reached reads as empty. Records with vectors own the
// records their vectors point to, but do not free them: DiagInfo's clean-up members do.
#include <cstdint>
#include <vector>

#include "compat/win_types.h"

struct DiagFileRecord;
struct DiagDeviceNode;

// The four 32-bit words of one extended processor function.
struct DiagCpuFunctionBitmasks {
    // Bit n of the 128 lies in word n / 32 at position n % 32: bit 70 is bit 6 of bits64_95.
    DWORD bits0_31 = 0;
    DWORD bits32_63 = 0;
    DWORD bits64_95 = 0;
    DWORD bits96_127 = 0;
};

// Entry i of extendedCpuFunctionBitmasks is function 0x80000000 + i + 9.
constexpr int kExtendedCpuFunctionCount = 16;
// The 16 entries run from 0x80000009 for entry 0 to 0x80000018 for entry 15.
constexpr DWORD kFirstExtendedCpuFunction = 0x80000009;

// Has no vectors, so DiagInfo's destructor removes it with a plain delete. Give it a vector of
// records and that delete is no longer enough.
struct DiagSystemInfo {
    DWORD dwOSMajorVersion = 0;
    DWORD dwOSMinorVersion = 0;
    DWORD dwOSBuildNumber = 0;
    DWORD dwOSPlatformID = 0;
    DWORD dwDirectXVersionMajor = 0;
    DWORD dwDirectXVersionMinor = 0;
    // Room for one character and the terminator; a longer text is cut to its first character.
    char szDirectXVersionLetter[2] = {};
    BOOL bDebug = 0;
    BOOL bNECPC98 = 0;
    // The 64-bit amounts arrive as decimal text and are parsed, so a text without digits reads as
    // 0, just like a field that was never reached.
    ULONGLONG ullPhysicalMemory = 0;
    ULONGLONG ullUsedPageFile = 0;
    ULONGLONG ullAvailPageFile = 0;
    BOOL bNetMeetingRunning = 0;
    BOOL bIsD3D8DebugRuntimeAvailable = 0;
    BOOL bIsD3DDebugRuntime = 0;
    BOOL bIsDInput8DebugRuntimeAvailable = 0;
    BOOL bIsDInput8DebugRuntime = 0;
    BOOL bIsDMusicDebugRuntimeAvailable = 0;
    BOOL bIsDMusicDebugRuntime = 0;
    BOOL bIsDDrawDebugRuntime = 0;
    BOOL bIsDPlayDebugRuntime = 0;
    BOOL bIsDSoundDebugRuntime = 0;
    LONG nD3DDebugLevel = 0;
    LONG nDDrawDebugLevel = 0;
    LONG nDIDebugLevel = 0;
    LONG nDMusicDebugLevel = 0;
    LONG nDPlayDebugLevel = 0;
    LONG nDSoundDebugLevel = 0;
    LONG nDShowDebugLevel = 0;
    // The array size is also the limit for the text: PropertyReads::Text deduces it from the array
    // type and cuts to one byte less, here 259. Resizing an array needs no change in the reading
    // code, but a char pointer would no longer compile there.
    char szWindowsDir[260] = {};
    char szBuildLab[100] = {};
    char szDxDiagVersion[100] = {};
    char szSetupParamEnglish[100] = {};
    char szProcessorEnglish[200] = {};
    char szSystemManufacturerEnglish[200] = {};
    char szSystemModelEnglish[200] = {};
    char szBIOSEnglish[200] = {};
    char szPhysicalMemoryEnglish[100] = {};
    char szCSDVersion[200] = {};
    char szDirectXVersionEnglish[100] = {};
    char szDirectXVersionLongEnglish[100] = {};
    // Localized and English texts are separate fields, and either may be empty while the other is
    // filled. Narrowing ends a text before its first character above 255, so a localized text that
    // starts with such a character comes out empty.
    char szMachineNameLocalized[200] = {};
    char szOSLocalized[100] = {};
    char szOSExLocalized[100] = {};
    char szOSExLongLocalized[300] = {};
    char szLanguagesLocalized[200] = {};
    char szPageFileLocalized[100] = {};
    char szTimeLocalized[100] = {};
    char szMachineNameEnglish[200] = {};
    char szOSEnglish[100] = {};
    char szOSExEnglish[100] = {};
    char szOSExLongEnglish[300] = {};
    char szLanguagesEnglish[200] = {};
    char szPageFileEnglish[100] = {};
    char szTimeEnglish[100] = {};
    DiagCpuFunctionBitmasks extendedCpuFunctionBitmasks[kExtendedCpuFunctionCount] = {};
};

// One driver or component file. The name comes first, but the path is read first.
struct DiagFileRecord {
    // Holds 259 characters and the terminator; a longer name is cut without an error.
    char szName[260] = {};
    char szPath[260] = {};
    char szVersion[50] = {};
    char szLanguageEnglish[100] = {};
    char szLanguageLocalized[100] = {};
    // Two halves of one 64-bit value. Widen the high half before shifting: high 1 and low 2 make
    // 4294967298.
    DWORD dwFileTimeLow = 0;
    DWORD dwFileTimeHigh = 0;
    char szDatestampEnglish[30] = {};
    char szDatestampLocalized[30] = {};
    char szAttributes[50] = {};
    // Signed 32-bit, so the largest value it can hold is 2147483647.
    LONG lNumBytes = 0;
    BOOL bExists = 0;
    BOOL bBeta = 0;
    BOOL bDebug = 0;
    BOOL bObsolete = 0;
    BOOL bProblem = 0;
};

// List records are appended before they are read, and the first failure ends the list. If the
// second of three devices fails, the vector holds two records and the second may be partly or
// wholly empty, so users must accept blank texts.
struct DiagSystemDevice {
    char szDescription[500] = {};
    char szDeviceID[300] = {};
    // DiagInfo::FreeSystemDevices deletes these records before the device; deleting the device
    // alone would free only the array of pointers.
    std::vector<DiagFileRecord*> drivers;
};

// The sizes are texts and cannot be compared or added without parsing them first.
struct DiagLogicalDisk {
    char szDriveLetter[64] = {};
    char szFreeSpace[128] = {};  // the provider's text, not converted
    char szMaxSpace[128] = {};
    char szFileSystem[128] = {};
    char szModel[512] = {};
    char szPNPDeviceID[512] = {};
    // 0 is also the starting value, so it does not prove that an index was read.
    DWORD dwHardDriveIndex = 0;
    std::vector<DiagFileRecord*> drivers;
};

// Held by a single pointer in DiagInfo, so a second query replaces the whole record instead of
// appending to it. FreeDirectXFiles accepts a null pointer and otherwise deletes the file records
// before this one.
struct DiagDirectXFiles {
    std::vector<DiagFileRecord*> files;  // szPath stays empty in these records
    char szDXFileNotesLocalized[3000] = {};
    char szDXFileNotesEnglish[3000] = {};
};

// Owned by the display device whose deinterlaceCaps lists it. It has no vectors, so a plain delete
// is enough.
struct DiagDeinterlaceCaps {
    char szD3DInputFormat[100] = {};
    char szD3DOutputFormat[100] = {};
    char szGuid[100] = {};
    char szCaps[100] = {};
    DWORD dwNumPreviousOutputFrames = 0;
    DWORD dwNumForwardRefSamples = 0;
    DWORD dwNumBackwardRefSamples = 0;
};

// The eleven 3000-byte texts alone take 33000 bytes, so keep these records on the heap and pass
// them by pointer, not by value.
struct DiagDisplayDevice {
    char szDeviceName[100] = {};
    char szDescription[200] = {};
    char szKeyDeviceID[200] = {};
    char szKeyDeviceKey[200] = {};
    char szManufacturer[200] = {};
    char szChipType[100] = {};
    char szDACType[100] = {};
    char szRevision[100] = {};
    char szDisplayMemoryLocalized[100] = {};
    char szDisplayMemoryEnglish[100] = {};
    char szDisplayModeLocalized[100] = {};
    char szDisplayModeEnglish[100] = {};
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    DWORD dwBpp = 0;
    DWORD dwRefreshRate = 0;
    char szMonitorName[100] = {};
    char szMonitorMaxRes[100] = {};
    char szDriverName[100] = {};
    char szDriverVersion[100] = {};
    char szDriverAttributes[100] = {};
    char szDriverLanguageEnglish[100] = {};
    char szDriverLanguageLocalized[100] = {};
    char szDriverDateEnglish[100] = {};
    char szDriverDateLocalized[100] = {};
    LONG lDriverSize = 0;
    char szMiniVdd[100] = {};
    char szMiniVddDateLocalized[100] = {};
    char szMiniVddDateEnglish[100] = {};
    LONG lMiniVddSize = 0;
    char szVdd[100] = {};
    BOOL bCanRenderWindow = 0;
    BOOL bDriverBeta = 0;
    BOOL bDriverDebug = 0;
    BOOL bDriverSigned = 0;
    BOOL bDriverSignedValid = 0;
    DWORD dwDDIVersion = 0;
    char szDDIVersionEnglish[100] = {};
    char szDDIVersionLocalized[100] = {};
    DWORD iAdapter = 0;
    // The ids here are texts, while DiagInputDevice and DiagDeviceNode keep theirs as DWORD; the
    // two kinds cannot be compared directly.
    char szVendorId[50] = {};
    char szDeviceId[50] = {};
    char szSubSysId[50] = {};
    char szRevisionId[50] = {};
    DWORD dwWHQLLevel = 0;
    char szDeviceIdentifier[100] = {};
    char szDriverSignDate[50] = {};
    BOOL bNoHardware = 0;
    BOOL bDDAccelerationEnabled = 0;
    BOOL b3DAccelerationExists = 0;
    BOOL b3DAccelerationEnabled = 0;
    BOOL bAGPEnabled = 0;
    BOOL bAGPExists = 0;
    BOOL bAGPExistenceValid = 0;
    char szDXVAModes[100] = {};
    // FreeDisplayDevices empties this vector before it deletes the device.
    std::vector<DiagDeinterlaceCaps*> deinterlaceCaps;
    char szDDStatusLocalized[100] = {};
    char szDDStatusEnglish[100] = {};
    char szD3DStatusLocalized[100] = {};
    char szD3DStatusEnglish[100] = {};
    char szAGPStatusLocalized[100] = {};
    char szAGPStatusEnglish[100] = {};
    char szNotesLocalized[3000] = {};
    char szNotesEnglish[3000] = {};
    char szRegHelpText[3000] = {};
    char szTestResultDDLocalized[3000] = {};
    char szTestResultDDEnglish[3000] = {};
    char szTestResultD3D7Localized[3000] = {};
    char szTestResultD3D7English[3000] = {};
    char szTestResultD3D8Localized[3000] = {};
    char szTestResultD3D8English[3000] = {};
    char szTestResultD3D9Localized[3000] = {};
    char szTestResultD3D9English[3000] = {};
};

// A flat record without vectors, which FreeSoundDevices deletes directly. Its values are those of
// the moment of reading: another QueryAll appends new records and leaves the old ones as they
// were.
struct DiagSoundDevice {
    DWORD dwDevnode = 0;
    char szGuidDeviceID[100] = {};
    char szHardwareID[200] = {};
    char szRegKey[200] = {};
    char szManufacturerID[100] = {};
    char szProductID[100] = {};
    char szDescription[200] = {};
    char szDriverName[200] = {};
    // One byte longer than DiagFileRecord::szPath: a path of 260 characters fits here but loses
    // its last character there.
    char szDriverPath[261] = {};
    char szDriverVersion[100] = {};
    char szDriverLanguageEnglish[100] = {};
    char szDriverLanguageLocalized[100] = {};
    char szDriverAttributes[100] = {};
    char szDriverDateEnglish[60] = {};
    char szDriverDateLocalized[60] = {};
    char szOtherDrivers[200] = {};
    char szProvider[200] = {};
    char szType[100] = {};
    LONG lNumBytes = 0;
    // GetBoolProperty stores exactly 0 or 1, so the BOOL fields can be compared with 1 as well as
    // tested for nonzero.
    BOOL bDriverBeta = 0;
    BOOL bDriverDebug = 0;
    BOOL bDriverSigned = 0;
    BOOL bDriverSignedValid = 0;
    LONG lAccelerationLevel = 0;
    BOOL bDefaultSoundPlayback = 0;
    BOOL bDefaultVoicePlayback = 0;
    BOOL bVoiceManager = 0;
    BOOL bEAX20Listener = 0;
    BOOL bEAX20Source = 0;
    BOOL bI3DL2Listener = 0;
    BOOL bI3DL2Source = 0;
    BOOL bZoomFX = 0;
    DWORD dwFlags = 0;
    DWORD dwMinSecondarySampleRate = 0;
    DWORD dwMaxSecondarySampleRate = 0;
    DWORD dwPrimaryBuffers = 0;
    DWORD dwMaxHwMixingAllBuffers = 0;
    DWORD dwMaxHwMixingStaticBuffers = 0;
    DWORD dwMaxHwMixingStreamingBuffers = 0;
    DWORD dwFreeHwMixingAllBuffers = 0;
    DWORD dwFreeHwMixingStaticBuffers = 0;
    DWORD dwFreeHwMixingStreamingBuffers = 0;
    DWORD dwMaxHw3DAllBuffers = 0;
    DWORD dwMaxHw3DStaticBuffers = 0;
    DWORD dwMaxHw3DStreamingBuffers = 0;
    DWORD dwFreeHw3DAllBuffers = 0;
    DWORD dwFreeHw3DStaticBuffers = 0;
    DWORD dwFreeHw3DStreamingBuffers = 0;
    DWORD dwTotalHwMemBytes = 0;
    DWORD dwFreeHwMemBytes = 0;
    DWORD dwMaxContigFreeHwMemBytes = 0;
    DWORD dwUnlockTransferRateHwBuffers = 0;
    DWORD dwPlayCpuOverheadSwBuffers = 0;
    char szNotesLocalized[3000] = {};
    char szNotesEnglish[3000] = {};
    char szRegHelpText[3000] = {};
    char szTestResultLocalized[3000] = {};
    char szTestResultEnglish[3000] = {};
};

// Filled by QuerySoundDevices, which takes the playback and capture vectors together. The two are
// separate lists, and nothing here links a capture device to a DiagSoundDevice.
struct DiagCaptureDevice {
    char szDescription[200] = {};
    char szGuidDeviceID[100] = {};
    char szDriverName[200] = {};
    char szDriverPath[261] = {};
    char szDriverVersion[100] = {};
    char szDriverLanguageEnglish[100] = {};
    char szDriverLanguageLocalized[100] = {};
    char szDriverAttributes[100] = {};
    char szDriverDateEnglish[60] = {};
    char szDriverDateLocalized[60] = {};
    LONG lNumBytes = 0;
    BOOL bDriverBeta = 0;
    BOOL bDriverDebug = 0;
    BOOL bDefaultSoundRecording = 0;
    BOOL bDefaultVoiceRecording = 0;
    DWORD dwFlags = 0;
    DWORD dwFormats = 0;
};

// Owned by DiagMusicInfo::ports and deleted directly, as it has no vectors of its own.
struct DiagMusicPort {
    char szGuid[300] = {};
    BOOL bSoftware = 0;
    BOOL bKernelMode = 0;
    BOOL bUsesDLS = 0;
    BOOL bExternal = 0;
    DWORD dwMaxAudioChannels = 0;
    DWORD dwMaxChannelGroups = 0;
    BOOL bDefaultPort = 0;
    BOOL bOutputPort = 0;
    char szDescription[300] = {};
};

// The five 3000-byte texts make this more than 15000 bytes, whether or not they are filled.
struct DiagMusicInfo {
    BOOL bDMusicInstalled = 0;
    char szGMFilePath[260] = {};
    char szGMFileVersion[100] = {};
    BOOL bAccelerationEnabled = 0;
    BOOL bAccelerationExists = 0;
    char szNotesLocalized[3000] = {};
    char szNotesEnglish[3000] = {};
    char szRegHelpText[3000] = {};
    char szTestResultLocalized[3000] = {};
    char szTestResultEnglish[3000] = {};
    // Freed by FreeMusicInfo before the record itself. An empty vector can mean no ports or a
    // reading that failed before the first one.
    std::vector<DiagMusicPort*> ports;
};

// An entry of the flat device list. It has no pointer to a DiagDeviceNode, so the list and the
// trees can be freed in either order.
struct DiagInputDevice {
    char szInstanceName[260] = {};
    BOOL bAttached = 0;
    DWORD dwJoystickID = 0;
    DWORD dwVendorID = 0;
    DWORD dwProductID = 0;
    DWORD dwDevType = 0;
    char szFFDriverName[260] = {};
    char szFFDriverDateEnglish[260] = {};
    char szFFDriverVersion[260] = {};
    LONG lFFDriverSize = 0;
};

// One node of an input device tree; it owns its driver files and its child nodes.
struct DiagDeviceNode {
    DWORD dwVendorID = 0;
    DWORD dwProductID = 0;
    char szDescription[260] = {};
    char szLocation[260] = {};
    char szMatchingDeviceId[260] = {};
    char szUpperFilters[260] = {};
    char szService[260] = {};
    char szLowerFilters[260] = {};
    char szOEMData[260] = {};
    char szFlags1[260] = {};
    char szFlags2[260] = {};
    std::vector<DiagFileRecord*> drivers;
    // Clean-up calls itself for the children and then deletes the node, so each node must stand in
    // exactly one vector. A node listed twice would be deleted twice, and very deep nesting costs
    // equally deep recursion.
    std::vector<DiagDeviceNode*> children;
};

// Joins three separate trees and one flat list. FreeInputInfo frees the list and then walks the
// trees one by one, so another tree needs its own call there.
struct DiagInputInfo {
    // A BOOL despite its name: it holds 0 or 1, not a set of bits.
    BOOL bPollFlags = 0;
    char szInputNotesLocalized[3000] = {};
    char szInputNotesEnglish[3000] = {};
    char szRegHelpText[3000] = {};
    // Holds the top nodes of the tree; deeper nodes are reached only through their `children`.
    std::vector<DiagDeviceNode*> gameportTree;
    std::vector<DiagDeviceNode*> usbRootTree;
    std::vector<DiagDeviceNode*> ps2Tree;
    std::vector<DiagInputDevice*> devices;
};

// The versions are texts of at most 49 characters, so comparing them as strings does not order
// them by number: "10" sorts before "9".
struct DiagNetworkApp {
    char szName[200] = {};
    char szGuid[100] = {};
    char szExeFile[100] = {};
    char szExePath[260] = {};
    char szExeVersionLocalized[50] = {};
    char szExeVersionEnglish[50] = {};
    char szLauncherFile[100] = {};
    char szLauncherPath[260] = {};
    char szLauncherVersionLocalized[50] = {};
    char szLauncherVersionEnglish[50] = {};
    BOOL bRegistryOK = 0;
    BOOL bProblem = 0;
    BOOL bFileMissing = 0;
    DWORD dwDXVer = 0;
};

// Unlike DiagNetworkApp, the name comes as a localized and an English text, and bInstalled is a
// field of its own.
struct DiagServiceProvider {
    char szNameLocalized[200] = {};
    char szNameEnglish[200] = {};
    char szGuid[100] = {};
    char szFile[100] = {};
    char szPath[260] = {};
    char szVersionLocalized[50] = {};
    char szVersionEnglish[50] = {};
    BOOL bRegistryOK = 0;
    BOOL bProblem = 0;
    BOOL bFileMissing = 0;
    BOOL bInstalled = 0;
    DWORD dwDXVer = 0;
};

struct DiagNetworkAdapter {
    char szAdapterName[200] = {};
    // The provider's name is kept as text, not as a pointer to a DiagServiceProvider.
    // FreeNetworkInfo can therefore delete the providers before the adapters without leaving a
    // dangling pointer.
    char szSPNameEnglish[200] = {};
    char szSPNameLocalized[200] = {};
    char szGuid[100] = {};
    DWORD dwFlags = 0;
};

// A flat record owned by DiagNetworkInfo::voiceCodecs.
struct DiagVoiceCodec {
    char szName[200] = {};
    char szGuid[100] = {};
    char szDescription[500] = {};
    DWORD dwFlags = 0;
    DWORD dwMaxBitsPerSecond = 0;
};

struct DiagNetworkInfo {
    char szNetworkNotesLocalized[3000] = {};
    char szNetworkNotesEnglish[3000] = {};
    char szRegHelpText[3000] = {};
    char szTestResultLocalized[3000] = {};
    char szTestResultEnglish[3000] = {};
    char szVoiceWizardFullDuplexTestLocalized[200] = {};
    char szVoiceWizardHalfDuplexTestLocalized[200] = {};
    char szVoiceWizardMicTestLocalized[200] = {};
    char szVoiceWizardFullDuplexTestEnglish[200] = {};
    char szVoiceWizardHalfDuplexTestEnglish[200] = {};
    char szVoiceWizardMicTestEnglish[200] = {};
    // The four lists are independent, and FreeNetworkInfo empties each with its own call. After a
    // failed reading, some may be filled while others are still empty.
    std::vector<DiagServiceProvider*> serviceProviders;
    std::vector<DiagNetworkApp*> apps;
    std::vector<DiagVoiceCodec*> voiceCodecs;
    std::vector<DiagNetworkAdapter*> adapters;
};

struct DiagFilterRecord {
    char szName[1024] = {};
    // Keeps at most 31 characters, far fewer than the name's 1023.
    char szVersion[32] = {};
    char ClsidFilter[300] = {};  // the class ids stay the provider's text
    char szFileName[260] = {};
    char szFileVersion[32] = {};
    char szCatName[1024] = {};
    char ClsidCat[300] = {};
    DWORD dwInputs = 0;
    DWORD dwOutputs = 0;
    DWORD dwMerit = 0;
};

// Wraps a single vector so that this section is held by pointer: a null DiagInfo::showFilters
// means no record exists, while an empty `filters` means a record without entries.
struct DiagShowFilters {
    std::vector<DiagFilterRecord*> filters;
};
