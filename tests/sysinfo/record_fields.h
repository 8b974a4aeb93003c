/*
 * Describes the single-value fields of twenty record types as tables, one accessor per type, so
 * that test helpers can fill a node, check a record or sweep over missing fields by walking a list
 * instead of naming members. Each accessor builds its vector on the first call, keeps it in a
 * function-local static and hands out a const reference. Position carries meaning: the tests check
 * partly read records by a count of leading entries, so an entry's place has to match its member's
 * place in the struct. The tables don't depend on each other and can be requested in any order.
 */
#pragma once
// The records' fields as the reader's documentation lists them, in declaration order, for
// table-driven tests: each entry knows its property name, type, capacity and member.
#include <vector>

#include "field_table.h"
#include "sysinfo/diag_records.h"

// Holds 55 entries. The seven localized texts stand together near the end and their seven English
// partners follow in the same sequence, so szMachineNameLocalized at index 41 pairs with
// szMachineNameEnglish at index 48, seven places on. A new struct member needs an entry at the
// matching place here, otherwise table-driven tests would pass without ever looking at it.
inline const std::vector<Field<DiagSystemInfo>>& DiagSystemInfoFields() {
    // Initialization runs once, on the first call, even when several threads arrive together.
    // Because the function is inline, all test sources that include this header share one vector
    // rather than each building its own. Building on demand also removes any dependence on the
    // order in which globals in different sources are initialized.
    static const std::vector<Field<DiagSystemInfo>> fields = {
        UINT_FIELD(DiagSystemInfo, dwOSMajorVersion),
        UINT_FIELD(DiagSystemInfo, dwOSMinorVersion),
        UINT_FIELD(DiagSystemInfo, dwOSBuildNumber),
        UINT_FIELD(DiagSystemInfo, dwOSPlatformID),
        UINT_FIELD(DiagSystemInfo, dwDirectXVersionMajor),
        UINT_FIELD(DiagSystemInfo, dwDirectXVersionMinor),
        TEXT_FIELD(DiagSystemInfo, szDirectXVersionLetter),
        FLAG_FIELD(DiagSystemInfo, bDebug),
        FLAG_FIELD(DiagSystemInfo, bNECPC98),
        UINT64_FIELD(DiagSystemInfo, ullPhysicalMemory),
        UINT64_FIELD(DiagSystemInfo, ullUsedPageFile),
        UINT64_FIELD(DiagSystemInfo, ullAvailPageFile),
        FLAG_FIELD(DiagSystemInfo, bNetMeetingRunning),
        FLAG_FIELD(DiagSystemInfo, bIsD3D8DebugRuntimeAvailable),
        FLAG_FIELD(DiagSystemInfo, bIsD3DDebugRuntime),
        FLAG_FIELD(DiagSystemInfo, bIsDInput8DebugRuntimeAvailable),
        FLAG_FIELD(DiagSystemInfo, bIsDInput8DebugRuntime),
        FLAG_FIELD(DiagSystemInfo, bIsDMusicDebugRuntimeAvailable),
        FLAG_FIELD(DiagSystemInfo, bIsDMusicDebugRuntime),
        FLAG_FIELD(DiagSystemInfo, bIsDDrawDebugRuntime),
        FLAG_FIELD(DiagSystemInfo, bIsDPlayDebugRuntime),
        FLAG_FIELD(DiagSystemInfo, bIsDSoundDebugRuntime),
        INT_FIELD(DiagSystemInfo, nD3DDebugLevel),
        INT_FIELD(DiagSystemInfo, nDDrawDebugLevel),
        INT_FIELD(DiagSystemInfo, nDIDebugLevel),
        INT_FIELD(DiagSystemInfo, nDMusicDebugLevel),
        INT_FIELD(DiagSystemInfo, nDPlayDebugLevel),
        INT_FIELD(DiagSystemInfo, nDSoundDebugLevel),
        INT_FIELD(DiagSystemInfo, nDShowDebugLevel),
        TEXT_FIELD(DiagSystemInfo, szWindowsDir),
        TEXT_FIELD(DiagSystemInfo, szBuildLab),
        TEXT_FIELD(DiagSystemInfo, szDxDiagVersion),
        TEXT_FIELD(DiagSystemInfo, szSetupParamEnglish),
        TEXT_FIELD(DiagSystemInfo, szProcessorEnglish),
        TEXT_FIELD(DiagSystemInfo, szSystemManufacturerEnglish),
        TEXT_FIELD(DiagSystemInfo, szSystemModelEnglish),
        TEXT_FIELD(DiagSystemInfo, szBIOSEnglish),
        TEXT_FIELD(DiagSystemInfo, szPhysicalMemoryEnglish),
        TEXT_FIELD(DiagSystemInfo, szCSDVersion),
        TEXT_FIELD(DiagSystemInfo, szDirectXVersionEnglish),
        TEXT_FIELD(DiagSystemInfo, szDirectXVersionLongEnglish),
        TEXT_FIELD(DiagSystemInfo, szMachineNameLocalized),
        TEXT_FIELD(DiagSystemInfo, szOSLocalized),
        TEXT_FIELD(DiagSystemInfo, szOSExLocalized),
        TEXT_FIELD(DiagSystemInfo, szOSExLongLocalized),
        TEXT_FIELD(DiagSystemInfo, szLanguagesLocalized),
        TEXT_FIELD(DiagSystemInfo, szPageFileLocalized),
        TEXT_FIELD(DiagSystemInfo, szTimeLocalized),
        TEXT_FIELD(DiagSystemInfo, szMachineNameEnglish),
        TEXT_FIELD(DiagSystemInfo, szOSEnglish),
        TEXT_FIELD(DiagSystemInfo, szOSExEnglish),
        TEXT_FIELD(DiagSystemInfo, szOSExLongEnglish),
        TEXT_FIELD(DiagSystemInfo, szLanguagesEnglish),
        TEXT_FIELD(DiagSystemInfo, szPageFileEnglish),
        TEXT_FIELD(DiagSystemInfo, szTimeEnglish),
    };
    // The reference stays usable after the call because the static lives until the program shuts
    // down. Its const keeps one test from altering a table that later tests will use.
    return fields;
}

// With two text entries, a check by leading count has three cases: 0 for neither, 1 for
// szDescription alone and 2 for both.
inline const std::vector<Field<DiagSystemDevice>>& DiagSystemDeviceFields() {
    static const std::vector<Field<DiagSystemDevice>> fields = {
        TEXT_FIELD(DiagSystemDevice, szDescription),
        TEXT_FIELD(DiagSystemDevice, szDeviceID),
    };
    return fields;
}

// Uses four kinds of entry: text, unsigned, signed and flag. The two halves of the file time are
// separate unsigned entries, low at index 5 and high at index 6. They have the same kind, so
// swapping them would still compile, and only a check of the declared order could tell. The size,
// lNumBytes, is the one signed entry.
inline const std::vector<Field<DiagFileRecord>>& DiagFileRecordFields() {
    static const std::vector<Field<DiagFileRecord>> fields = {
        TEXT_FIELD(DiagFileRecord, szName),
        TEXT_FIELD(DiagFileRecord, szPath),
        TEXT_FIELD(DiagFileRecord, szVersion),
        TEXT_FIELD(DiagFileRecord, szLanguageEnglish),
        TEXT_FIELD(DiagFileRecord, szLanguageLocalized),
        UINT_FIELD(DiagFileRecord, dwFileTimeLow),
        UINT_FIELD(DiagFileRecord, dwFileTimeHigh),
        TEXT_FIELD(DiagFileRecord, szDatestampEnglish),
        TEXT_FIELD(DiagFileRecord, szDatestampLocalized),
        TEXT_FIELD(DiagFileRecord, szAttributes),
        INT_FIELD(DiagFileRecord, lNumBytes),
        FLAG_FIELD(DiagFileRecord, bExists),
        FLAG_FIELD(DiagFileRecord, bBeta),
        FLAG_FIELD(DiagFileRecord, bDebug),
        FLAG_FIELD(DiagFileRecord, bObsolete),
        FLAG_FIELD(DiagFileRecord, bProblem),
    };
    return fields;
}

// Entries are written two to a line, and the vector takes them left to right, then down:
// szDriveLetter is index 0, szFreeSpace 1 and szMaxSpace 2. Both space values are text, so they
// are bound by a capacity like any other string. The only number is dwHardDriveIndex, last at
// index 6.
inline const std::vector<Field<DiagLogicalDisk>>& DiagLogicalDiskFields() {
    static const std::vector<Field<DiagLogicalDisk>> fields = {
        TEXT_FIELD(DiagLogicalDisk, szDriveLetter),    TEXT_FIELD(DiagLogicalDisk, szFreeSpace),
        TEXT_FIELD(DiagLogicalDisk, szMaxSpace),       TEXT_FIELD(DiagLogicalDisk, szFileSystem),
        TEXT_FIELD(DiagLogicalDisk, szModel),          TEXT_FIELD(DiagLogicalDisk, szPNPDeviceID),
        UINT_FIELD(DiagLogicalDisk, dwHardDriveIndex),
    };
    return fields;
}

// The localized notes come before the English ones, whereas the language and date pairs of
// DiagFileRecord put English first. The order inside a pair therefore has to be read from the
// struct and can't be assumed.
inline const std::vector<Field<DiagDirectXFiles>>& DiagDirectXFilesFields() {
    static const std::vector<Field<DiagDirectXFiles>> fields = {
        TEXT_FIELD(DiagDirectXFiles, szDXFileNotesLocalized),
        TEXT_FIELD(DiagDirectXFiles, szDXFileNotesEnglish),
    };
    return fields;
}

// The longest table, with 72 entries. The order inside language pairs changes along the way:
// szDisplayMemoryLocalized at index 8 precedes its English partner, while szDriverLanguageEnglish
// at index 21 precedes its localized one. Sorting the pairs into one uniform style would break the
// match with the struct.
inline const std::vector<Field<DiagDisplayDevice>>& DiagDisplayDeviceFields() {
    // The kind of an entry isn't always what its prefix suggests: iAdapter is listed as unsigned,
    // while lDriverSize and lMiniVddSize are signed. Similar flags also differ in order, since the
    // 3D pair has the exists flag before the enabled one and the AGP pair has them reversed.
    static const std::vector<Field<DiagDisplayDevice>> fields = {
        TEXT_FIELD(DiagDisplayDevice, szDeviceName),
        TEXT_FIELD(DiagDisplayDevice, szDescription),
        TEXT_FIELD(DiagDisplayDevice, szKeyDeviceID),
        TEXT_FIELD(DiagDisplayDevice, szKeyDeviceKey),
        TEXT_FIELD(DiagDisplayDevice, szManufacturer),
        TEXT_FIELD(DiagDisplayDevice, szChipType),
        TEXT_FIELD(DiagDisplayDevice, szDACType),
        TEXT_FIELD(DiagDisplayDevice, szRevision),
        TEXT_FIELD(DiagDisplayDevice, szDisplayMemoryLocalized),
        TEXT_FIELD(DiagDisplayDevice, szDisplayMemoryEnglish),
        TEXT_FIELD(DiagDisplayDevice, szDisplayModeLocalized),
        TEXT_FIELD(DiagDisplayDevice, szDisplayModeEnglish),
        UINT_FIELD(DiagDisplayDevice, dwWidth),
        UINT_FIELD(DiagDisplayDevice, dwHeight),
        UINT_FIELD(DiagDisplayDevice, dwBpp),
        UINT_FIELD(DiagDisplayDevice, dwRefreshRate),
        TEXT_FIELD(DiagDisplayDevice, szMonitorName),
        TEXT_FIELD(DiagDisplayDevice, szMonitorMaxRes),
        TEXT_FIELD(DiagDisplayDevice, szDriverName),
        TEXT_FIELD(DiagDisplayDevice, szDriverVersion),
        TEXT_FIELD(DiagDisplayDevice, szDriverAttributes),
        TEXT_FIELD(DiagDisplayDevice, szDriverLanguageEnglish),
        TEXT_FIELD(DiagDisplayDevice, szDriverLanguageLocalized),
        TEXT_FIELD(DiagDisplayDevice, szDriverDateEnglish),
        TEXT_FIELD(DiagDisplayDevice, szDriverDateLocalized),
        INT_FIELD(DiagDisplayDevice, lDriverSize),
        TEXT_FIELD(DiagDisplayDevice, szMiniVdd),
        TEXT_FIELD(DiagDisplayDevice, szMiniVddDateLocalized),
        TEXT_FIELD(DiagDisplayDevice, szMiniVddDateEnglish),
        INT_FIELD(DiagDisplayDevice, lMiniVddSize),
        TEXT_FIELD(DiagDisplayDevice, szVdd),
        FLAG_FIELD(DiagDisplayDevice, bCanRenderWindow),
        FLAG_FIELD(DiagDisplayDevice, bDriverBeta),
        FLAG_FIELD(DiagDisplayDevice, bDriverDebug),
        FLAG_FIELD(DiagDisplayDevice, bDriverSigned),
        FLAG_FIELD(DiagDisplayDevice, bDriverSignedValid),
        UINT_FIELD(DiagDisplayDevice, dwDDIVersion),
        TEXT_FIELD(DiagDisplayDevice, szDDIVersionEnglish),
        TEXT_FIELD(DiagDisplayDevice, szDDIVersionLocalized),
        UINT_FIELD(DiagDisplayDevice, iAdapter),
        TEXT_FIELD(DiagDisplayDevice, szVendorId),
        TEXT_FIELD(DiagDisplayDevice, szDeviceId),
        TEXT_FIELD(DiagDisplayDevice, szSubSysId),
        TEXT_FIELD(DiagDisplayDevice, szRevisionId),
        UINT_FIELD(DiagDisplayDevice, dwWHQLLevel),
        TEXT_FIELD(DiagDisplayDevice, szDeviceIdentifier),
        TEXT_FIELD(DiagDisplayDevice, szDriverSignDate),
        FLAG_FIELD(DiagDisplayDevice, bNoHardware),
        FLAG_FIELD(DiagDisplayDevice, bDDAccelerationEnabled),
        FLAG_FIELD(DiagDisplayDevice, b3DAccelerationExists),
        FLAG_FIELD(DiagDisplayDevice, b3DAccelerationEnabled),
        FLAG_FIELD(DiagDisplayDevice, bAGPEnabled),
        FLAG_FIELD(DiagDisplayDevice, bAGPExists),
        FLAG_FIELD(DiagDisplayDevice, bAGPExistenceValid),
        TEXT_FIELD(DiagDisplayDevice, szDXVAModes),
        TEXT_FIELD(DiagDisplayDevice, szDDStatusLocalized),
        TEXT_FIELD(DiagDisplayDevice, szDDStatusEnglish),
        TEXT_FIELD(DiagDisplayDevice, szD3DStatusLocalized),
        TEXT_FIELD(DiagDisplayDevice, szD3DStatusEnglish),
        TEXT_FIELD(DiagDisplayDevice, szAGPStatusLocalized),
        TEXT_FIELD(DiagDisplayDevice, szAGPStatusEnglish),
        TEXT_FIELD(DiagDisplayDevice, szNotesLocalized),
        TEXT_FIELD(DiagDisplayDevice, szNotesEnglish),
        TEXT_FIELD(DiagDisplayDevice, szRegHelpText),
        TEXT_FIELD(DiagDisplayDevice, szTestResultDDLocalized),
        TEXT_FIELD(DiagDisplayDevice, szTestResultDDEnglish),
        TEXT_FIELD(DiagDisplayDevice, szTestResultD3D7Localized),
        TEXT_FIELD(DiagDisplayDevice, szTestResultD3D7English),
        TEXT_FIELD(DiagDisplayDevice, szTestResultD3D8Localized),
        TEXT_FIELD(DiagDisplayDevice, szTestResultD3D8English),
        TEXT_FIELD(DiagDisplayDevice, szTestResultD3D9Localized),
        TEXT_FIELD(DiagDisplayDevice, szTestResultD3D9English),
    };
    return fields;
}

// Four texts fill indexes 0 to 3 and three unsigned counts fill 4 to 6. The formats, the GUID and
// the caps are all handled as strings, so each has a capacity and none is compared as a binary
// value.
inline const std::vector<Field<DiagDeinterlaceCaps>>& DiagDeinterlaceCapsFields() {
    static const std::vector<Field<DiagDeinterlaceCaps>> fields = {
        TEXT_FIELD(DiagDeinterlaceCaps, szD3DInputFormat),
        TEXT_FIELD(DiagDeinterlaceCaps, szD3DOutputFormat),
        TEXT_FIELD(DiagDeinterlaceCaps, szGuid),
        TEXT_FIELD(DiagDeinterlaceCaps, szCaps),
        UINT_FIELD(DiagDeinterlaceCaps, dwNumPreviousOutputFrames),
        UINT_FIELD(DiagDeinterlaceCaps, dwNumForwardRefSamples),
        UINT_FIELD(DiagDeinterlaceCaps, dwNumBackwardRefSamples),
    };
    return fields;
}

// Holds 58 entries and opens with a number, dwDevnode, before any text. A sound device that fails
// on its very first field therefore has no identifying string yet. The notes and test results
// close the table, so they are present only in a record whose leading 53 fields were covered as
// well.
inline const std::vector<Field<DiagSoundDevice>>& DiagSoundDeviceFields() {
    // The hardware buffer counts come in four groups of three, each ordered all, static,
    // streaming: maximum mixing at indexes 36 to 38, free mixing at 39 to 41, maximum 3D at 42 to
    // 44 and free 3D at 45 to 47. All twelve are unsigned, so the compiler accepts any mix-up
    // among them; the declared-order test of the sound section is what guards their places.
    static const std::vector<Field<DiagSoundDevice>> fields = {
        UINT_FIELD(DiagSoundDevice, dwDevnode),
        TEXT_FIELD(DiagSoundDevice, szGuidDeviceID),
        TEXT_FIELD(DiagSoundDevice, szHardwareID),
        TEXT_FIELD(DiagSoundDevice, szRegKey),
        TEXT_FIELD(DiagSoundDevice, szManufacturerID),
        TEXT_FIELD(DiagSoundDevice, szProductID),
        TEXT_FIELD(DiagSoundDevice, szDescription),
        TEXT_FIELD(DiagSoundDevice, szDriverName),
        TEXT_FIELD(DiagSoundDevice, szDriverPath),
        TEXT_FIELD(DiagSoundDevice, szDriverVersion),
        TEXT_FIELD(DiagSoundDevice, szDriverLanguageEnglish),
        TEXT_FIELD(DiagSoundDevice, szDriverLanguageLocalized),
        TEXT_FIELD(DiagSoundDevice, szDriverAttributes),
        TEXT_FIELD(DiagSoundDevice, szDriverDateEnglish),
        TEXT_FIELD(DiagSoundDevice, szDriverDateLocalized),
        TEXT_FIELD(DiagSoundDevice, szOtherDrivers),
        TEXT_FIELD(DiagSoundDevice, szProvider),
        TEXT_FIELD(DiagSoundDevice, szType),
        INT_FIELD(DiagSoundDevice, lNumBytes),
        FLAG_FIELD(DiagSoundDevice, bDriverBeta),
        FLAG_FIELD(DiagSoundDevice, bDriverDebug),
        FLAG_FIELD(DiagSoundDevice, bDriverSigned),
        FLAG_FIELD(DiagSoundDevice, bDriverSignedValid),
        INT_FIELD(DiagSoundDevice, lAccelerationLevel),
        FLAG_FIELD(DiagSoundDevice, bDefaultSoundPlayback),
        FLAG_FIELD(DiagSoundDevice, bDefaultVoicePlayback),
        FLAG_FIELD(DiagSoundDevice, bVoiceManager),
        FLAG_FIELD(DiagSoundDevice, bEAX20Listener),
        FLAG_FIELD(DiagSoundDevice, bEAX20Source),
        FLAG_FIELD(DiagSoundDevice, bI3DL2Listener),
        FLAG_FIELD(DiagSoundDevice, bI3DL2Source),
        FLAG_FIELD(DiagSoundDevice, bZoomFX),
        UINT_FIELD(DiagSoundDevice, dwFlags),
        UINT_FIELD(DiagSoundDevice, dwMinSecondarySampleRate),
        UINT_FIELD(DiagSoundDevice, dwMaxSecondarySampleRate),
        UINT_FIELD(DiagSoundDevice, dwPrimaryBuffers),
        UINT_FIELD(DiagSoundDevice, dwMaxHwMixingAllBuffers),
        UINT_FIELD(DiagSoundDevice, dwMaxHwMixingStaticBuffers),
        UINT_FIELD(DiagSoundDevice, dwMaxHwMixingStreamingBuffers),
        UINT_FIELD(DiagSoundDevice, dwFreeHwMixingAllBuffers),
        UINT_FIELD(DiagSoundDevice, dwFreeHwMixingStaticBuffers),
        UINT_FIELD(DiagSoundDevice, dwFreeHwMixingStreamingBuffers),
        UINT_FIELD(DiagSoundDevice, dwMaxHw3DAllBuffers),
        UINT_FIELD(DiagSoundDevice, dwMaxHw3DStaticBuffers),
        UINT_FIELD(DiagSoundDevice, dwMaxHw3DStreamingBuffers),
        UINT_FIELD(DiagSoundDevice, dwFreeHw3DAllBuffers),
        UINT_FIELD(DiagSoundDevice, dwFreeHw3DStaticBuffers),
        UINT_FIELD(DiagSoundDevice, dwFreeHw3DStreamingBuffers),
        UINT_FIELD(DiagSoundDevice, dwTotalHwMemBytes),
        UINT_FIELD(DiagSoundDevice, dwFreeHwMemBytes),
        UINT_FIELD(DiagSoundDevice, dwMaxContigFreeHwMemBytes),
        UINT_FIELD(DiagSoundDevice, dwUnlockTransferRateHwBuffers),
        UINT_FIELD(DiagSoundDevice, dwPlayCpuOverheadSwBuffers),
        TEXT_FIELD(DiagSoundDevice, szNotesLocalized),
        TEXT_FIELD(DiagSoundDevice, szNotesEnglish),
        TEXT_FIELD(DiagSoundDevice, szRegHelpText),
        TEXT_FIELD(DiagSoundDevice, szTestResultLocalized),
        TEXT_FIELD(DiagSoundDevice, szTestResultEnglish),
    };
    return fields;
}

// Holds 17 entries, with dwFormats last at index 16. A record that fails only on that field thus
// matches the first 16 entries, a number the sound tests write out literally; adding or removing
// an entry means adjusting it there. Many names also occur in the playback table, but the order
// differs: szDescription leads here and is at index 6 there.
inline const std::vector<Field<DiagCaptureDevice>>& DiagCaptureDeviceFields() {
    static const std::vector<Field<DiagCaptureDevice>> fields = {
        TEXT_FIELD(DiagCaptureDevice, szDescription),
        TEXT_FIELD(DiagCaptureDevice, szGuidDeviceID),
        TEXT_FIELD(DiagCaptureDevice, szDriverName),
        TEXT_FIELD(DiagCaptureDevice, szDriverPath),
        TEXT_FIELD(DiagCaptureDevice, szDriverVersion),
        TEXT_FIELD(DiagCaptureDevice, szDriverLanguageEnglish),
        TEXT_FIELD(DiagCaptureDevice, szDriverLanguageLocalized),
        TEXT_FIELD(DiagCaptureDevice, szDriverAttributes),
        TEXT_FIELD(DiagCaptureDevice, szDriverDateEnglish),
        TEXT_FIELD(DiagCaptureDevice, szDriverDateLocalized),
        INT_FIELD(DiagCaptureDevice, lNumBytes),
        FLAG_FIELD(DiagCaptureDevice, bDriverBeta),
        FLAG_FIELD(DiagCaptureDevice, bDriverDebug),
        FLAG_FIELD(DiagCaptureDevice, bDefaultSoundRecording),
        FLAG_FIELD(DiagCaptureDevice, bDefaultVoiceRecording),
        UINT_FIELD(DiagCaptureDevice, dwFlags),
        UINT_FIELD(DiagCaptureDevice, dwFormats),
    };
    return fields;
}

// The struct also has a ports list, which is left out because an entry stands for one value and
// not for a list. Ports are described by their own table, and tests check them separately. As with
// AGP on display devices, the enabled flag precedes the exists flag.
inline const std::vector<Field<DiagMusicInfo>>& DiagMusicInfoFields() {
    static const std::vector<Field<DiagMusicInfo>> fields = {
        FLAG_FIELD(DiagMusicInfo, bDMusicInstalled),
        TEXT_FIELD(DiagMusicInfo, szGMFilePath),
        TEXT_FIELD(DiagMusicInfo, szGMFileVersion),
        FLAG_FIELD(DiagMusicInfo, bAccelerationEnabled),
        FLAG_FIELD(DiagMusicInfo, bAccelerationExists),
        TEXT_FIELD(DiagMusicInfo, szNotesLocalized),
        TEXT_FIELD(DiagMusicInfo, szNotesEnglish),
        TEXT_FIELD(DiagMusicInfo, szRegHelpText),
        TEXT_FIELD(DiagMusicInfo, szTestResultLocalized),
        TEXT_FIELD(DiagMusicInfo, szTestResultEnglish),
    };
    return fields;
}

// szDescription comes last, at index 9, behind the flags and the two channel limits. A port that
// lacks only its description therefore still matches the first nine entries, unlike a capture
// device, where the description is the very first field.
inline const std::vector<Field<DiagMusicPort>>& DiagMusicPortFields() {
    static const std::vector<Field<DiagMusicPort>> fields = {
        TEXT_FIELD(DiagMusicPort, szGuid),
        FLAG_FIELD(DiagMusicPort, bSoftware),
        FLAG_FIELD(DiagMusicPort, bKernelMode),
        FLAG_FIELD(DiagMusicPort, bUsesDLS),
        FLAG_FIELD(DiagMusicPort, bExternal),
        UINT_FIELD(DiagMusicPort, dwMaxAudioChannels),
        UINT_FIELD(DiagMusicPort, dwMaxChannelGroups),
        FLAG_FIELD(DiagMusicPort, bDefaultPort),
        FLAG_FIELD(DiagMusicPort, bOutputPort),
        TEXT_FIELD(DiagMusicPort, szDescription),
    };
    return fields;
}

// Despite its plural name, bPollFlags is a flag entry holding a single true or false, not a set of
// bits in an unsigned number. It is also the only entry here that isn't text.
inline const std::vector<Field<DiagInputInfo>>& DiagInputInfoFields() {
    static const std::vector<Field<DiagInputInfo>> fields = {
        FLAG_FIELD(DiagInputInfo, bPollFlags),
        TEXT_FIELD(DiagInputInfo, szInputNotesLocalized),
        TEXT_FIELD(DiagInputInfo, szInputNotesEnglish),
        TEXT_FIELD(DiagInputInfo, szRegHelpText),
    };
    return fields;
}

// The vendor and product IDs are unsigned numbers, while DiagDisplayDevice keeps its vendor and
// device IDs as text. An entry copied from another table needs its kind checked against this
// struct. The four unsigned entries sit together at indexes 2 to 5, and the signed lFFDriverSize
// ends the table.
inline const std::vector<Field<DiagInputDevice>>& DiagInputDeviceFields() {
    static const std::vector<Field<DiagInputDevice>> fields = {
        TEXT_FIELD(DiagInputDevice, szInstanceName),
        FLAG_FIELD(DiagInputDevice, bAttached),
        UINT_FIELD(DiagInputDevice, dwJoystickID),
        UINT_FIELD(DiagInputDevice, dwVendorID),
        UINT_FIELD(DiagInputDevice, dwProductID),
        UINT_FIELD(DiagInputDevice, dwDevType),
        TEXT_FIELD(DiagInputDevice, szFFDriverName),
        TEXT_FIELD(DiagInputDevice, szFFDriverDateEnglish),
        TEXT_FIELD(DiagInputDevice, szFFDriverVersion),
        INT_FIELD(DiagInputDevice, lFFDriverSize),
    };
    return fields;
}

// Written two to a line and read across, which matters for the filters: szUpperFilters is index 5,
// szService 6 and szLowerFilters 7, so the two filter texts aren't neighbors in the vector
// although they stand above each other here. szFlags1 and szFlags2 are text in spite of their
// names; only the two IDs are numbers.
inline const std::vector<Field<DiagDeviceNode>>& DiagDeviceNodeFields() {
    static const std::vector<Field<DiagDeviceNode>> fields = {
        UINT_FIELD(DiagDeviceNode, dwVendorID),         UINT_FIELD(DiagDeviceNode, dwProductID),
        TEXT_FIELD(DiagDeviceNode, szDescription),      TEXT_FIELD(DiagDeviceNode, szLocation),
        TEXT_FIELD(DiagDeviceNode, szMatchingDeviceId), TEXT_FIELD(DiagDeviceNode, szUpperFilters),
        TEXT_FIELD(DiagDeviceNode, szService),          TEXT_FIELD(DiagDeviceNode, szLowerFilters),
        TEXT_FIELD(DiagDeviceNode, szOEMData),          TEXT_FIELD(DiagDeviceNode, szFlags1),
        TEXT_FIELD(DiagDeviceNode, szFlags2),
    };
    return fields;
}

// All eleven entries are text. The test result pair is adjacent, but the voice wizard texts are
// grouped by language: the three localized ones take indexes 5 to 7 and the English ones 8 to 10,
// so each partner is three places further on and not next door.
inline const std::vector<Field<DiagNetworkInfo>>& DiagNetworkInfoFields() {
    static const std::vector<Field<DiagNetworkInfo>> fields = {
        TEXT_FIELD(DiagNetworkInfo, szNetworkNotesLocalized),
        TEXT_FIELD(DiagNetworkInfo, szNetworkNotesEnglish),
        TEXT_FIELD(DiagNetworkInfo, szRegHelpText),
        TEXT_FIELD(DiagNetworkInfo, szTestResultLocalized),
        TEXT_FIELD(DiagNetworkInfo, szTestResultEnglish),
        TEXT_FIELD(DiagNetworkInfo, szVoiceWizardFullDuplexTestLocalized),
        TEXT_FIELD(DiagNetworkInfo, szVoiceWizardHalfDuplexTestLocalized),
        TEXT_FIELD(DiagNetworkInfo, szVoiceWizardMicTestLocalized),
        TEXT_FIELD(DiagNetworkInfo, szVoiceWizardFullDuplexTestEnglish),
        TEXT_FIELD(DiagNetworkInfo, szVoiceWizardHalfDuplexTestEnglish),
        TEXT_FIELD(DiagNetworkInfo, szVoiceWizardMicTestEnglish),
    };
    return fields;
}

// The executable and the launcher have parallel groups of four: file, path, localized version and
// English version. They start at indexes 2 and 6, so a launcher entry is four places after its
// executable counterpart. Three flags and the unsigned dwDXVer follow at 10 to 13.
inline const std::vector<Field<DiagNetworkApp>>& DiagNetworkAppFields() {
    static const std::vector<Field<DiagNetworkApp>> fields = {
        TEXT_FIELD(DiagNetworkApp, szName),
        TEXT_FIELD(DiagNetworkApp, szGuid),
        TEXT_FIELD(DiagNetworkApp, szExeFile),
        TEXT_FIELD(DiagNetworkApp, szExePath),
        TEXT_FIELD(DiagNetworkApp, szExeVersionLocalized),
        TEXT_FIELD(DiagNetworkApp, szExeVersionEnglish),
        TEXT_FIELD(DiagNetworkApp, szLauncherFile),
        TEXT_FIELD(DiagNetworkApp, szLauncherPath),
        TEXT_FIELD(DiagNetworkApp, szLauncherVersionLocalized),
        TEXT_FIELD(DiagNetworkApp, szLauncherVersionEnglish),
        FLAG_FIELD(DiagNetworkApp, bRegistryOK),
        FLAG_FIELD(DiagNetworkApp, bProblem),
        FLAG_FIELD(DiagNetworkApp, bFileMissing),
        UINT_FIELD(DiagNetworkApp, dwDXVer),
    };
    return fields;
}

// Ends much like DiagNetworkApp, but with bInstalled between bFileMissing and dwDXVer, which puts
// dwDXVer at index 11. The name is a localized and English pair here, whereas an application has
// one szName, so indexes can't be carried over between the two tables.
inline const std::vector<Field<DiagServiceProvider>>& DiagServiceProviderFields() {
    static const std::vector<Field<DiagServiceProvider>> fields = {
        TEXT_FIELD(DiagServiceProvider, szNameLocalized),
        TEXT_FIELD(DiagServiceProvider, szNameEnglish),
        TEXT_FIELD(DiagServiceProvider, szGuid),
        TEXT_FIELD(DiagServiceProvider, szFile),
        TEXT_FIELD(DiagServiceProvider, szPath),
        TEXT_FIELD(DiagServiceProvider, szVersionLocalized),
        TEXT_FIELD(DiagServiceProvider, szVersionEnglish),
        FLAG_FIELD(DiagServiceProvider, bRegistryOK),
        FLAG_FIELD(DiagServiceProvider, bProblem),
        FLAG_FIELD(DiagServiceProvider, bFileMissing),
        FLAG_FIELD(DiagServiceProvider, bInstalled),
        UINT_FIELD(DiagServiceProvider, dwDXVer),
    };
    return fields;
}

// The szSPName pair has English first, at index 1, and localized second. DiagServiceProvider lists
// its own name pair the other way round.
inline const std::vector<Field<DiagNetworkAdapter>>& DiagNetworkAdapterFields() {
    static const std::vector<Field<DiagNetworkAdapter>> fields = {
        TEXT_FIELD(DiagNetworkAdapter, szAdapterName),
        TEXT_FIELD(DiagNetworkAdapter, szSPNameEnglish),
        TEXT_FIELD(DiagNetworkAdapter, szSPNameLocalized),
        TEXT_FIELD(DiagNetworkAdapter, szGuid),
        UINT_FIELD(DiagNetworkAdapter, dwFlags),
    };
    return fields;
}

// Three texts are followed by two unsigned values. dwFlags at index 3 and dwMaxBitsPerSecond at
// index 4 share a kind, so swapping them would compile and show up only in a comparison with the
// struct's order.
inline const std::vector<Field<DiagVoiceCodec>>& DiagVoiceCodecFields() {
    static const std::vector<Field<DiagVoiceCodec>> fields = {
        TEXT_FIELD(DiagVoiceCodec, szName),
        TEXT_FIELD(DiagVoiceCodec, szGuid),
        TEXT_FIELD(DiagVoiceCodec, szDescription),
        UINT_FIELD(DiagVoiceCodec, dwFlags),
        UINT_FIELD(DiagVoiceCodec, dwMaxBitsPerSecond),
    };
    return fields;
}

// Laid out two to a line and read across. ClsidFilter at index 2 and ClsidCat at index 6 lack the
// usual sz prefix but are text entries like their neighbors, with a capacity of their own. The
// three numbers close the table at indexes 7 to 9.
inline const std::vector<Field<DiagFilterRecord>>& DiagFilterRecordFields() {
    static const std::vector<Field<DiagFilterRecord>> fields = {
        TEXT_FIELD(DiagFilterRecord, szName),        TEXT_FIELD(DiagFilterRecord, szVersion),
        TEXT_FIELD(DiagFilterRecord, ClsidFilter),   TEXT_FIELD(DiagFilterRecord, szFileName),
        TEXT_FIELD(DiagFilterRecord, szFileVersion), TEXT_FIELD(DiagFilterRecord, szCatName),
        TEXT_FIELD(DiagFilterRecord, ClsidCat),      UINT_FIELD(DiagFilterRecord, dwInputs),
        UINT_FIELD(DiagFilterRecord, dwOutputs),     UINT_FIELD(DiagFilterRecord, dwMerit),
    };
    return fields;
}
