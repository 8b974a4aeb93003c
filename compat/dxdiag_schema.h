#pragma once
// The properties that each kind of container of the diagnostic report carries, with their
// types. The live report first gives every container all of its properties with neutral values
// (empty text, 0, false) and then fills in what this machine can tell.
#include <span>

#include "compat/variant.h"

struct DxDiagPropertyKind {
    const char16_t* name;
    VARTYPE type;
};

std::span<const DxDiagPropertyKind> SystemInfoProps();
std::span<const DxDiagPropertyKind> SystemDeviceProps();
std::span<const DxDiagPropertyKind> FileProps();
std::span<const DxDiagPropertyKind> LogicalDiskProps();
std::span<const DxDiagPropertyKind> DirectXFilesProps();
std::span<const DxDiagPropertyKind> DisplayDeviceProps();
std::span<const DxDiagPropertyKind> DeinterlaceCapsProps();
std::span<const DxDiagPropertyKind> SoundDeviceProps();
std::span<const DxDiagPropertyKind> CaptureDeviceProps();
std::span<const DxDiagPropertyKind> MusicProps();
std::span<const DxDiagPropertyKind> MusicPortProps();
std::span<const DxDiagPropertyKind> InputProps();
std::span<const DxDiagPropertyKind> InputDeviceProps();
std::span<const DxDiagPropertyKind> DeviceNodeProps();
std::span<const DxDiagPropertyKind> NetworkProps();
std::span<const DxDiagPropertyKind> NetworkAppProps();
std::span<const DxDiagPropertyKind> ServiceProviderProps();
std::span<const DxDiagPropertyKind> NetworkAdapterProps();
std::span<const DxDiagPropertyKind> VoiceCodecProps();
std::span<const DxDiagPropertyKind> FilterProps();
