#pragma once
// The sections of the live report, each added below the report's root. Every container first
// gets all the properties its kind carries with neutral values (empty text, 0, false: the value
// for anything Linux has no counterpart for), then the values this machine can tell.
#include <span>
#include <string>

#include "compat/dxdiag_schema.h"
#include "compat/dxdiag_tree.h"

namespace linux_report {

// Adds every property of `schema` to `node` with its neutral value; returns `node`.
DxDiagNode& WithNeutralProps(DxDiagNode& node, std::span<const DxDiagPropertyKind> schema);
// Appends a list item ("0", "1", ...) carrying every property of `schema`, neutral.
DxDiagNode& AddItem(DxDiagNode& list, std::span<const DxDiagPropertyKind> schema);
// Appends one driver file to `owner`'s "Drivers" list (made when missing) for the kernel driver
// bound to the sysfs device `deviceDir`; nothing when no driver is bound. A driver built into a
// module is reported as that module.
void AddBoundDriver(DxDiagNode& owner, const std::string& deviceDir);

// Device trees from a sysfs device directory (ending in '/'): every device of a plain bus
// (gameports, PS/2 ports) is a top node; USB devices hang below their root hub ("usb1") and the
// hubs they are plugged into ("1-1" below "usb1", "1-1.2" below "1-1").
void AddBusTree(DxDiagNode& tree, const std::string& devices);
void AddUsbTree(DxDiagNode& tree, const std::string& devices);

// A disk size as the logical-disk texts give it: decimal gigabytes with one decimal ("83.1 GB").
std::string FormatDiskSize(double bytes);
// The model text of the disk behind the sysfs device `hardwareDir`: its vendor's name and its
// model; empty when the device names no model (virtio disks name none).
std::string ReadDiskModel(const std::string& hardwareDir);

void AddSystemInfo(DxDiagNode& root);
void AddSystemDevices(DxDiagNode& root);
void AddDirectXFiles(DxDiagNode& root);
void AddDisplayDevices(DxDiagNode& root);
void AddLogicalDisks(DxDiagNode& root);
void AddSound(DxDiagNode& root);
void AddMusic(DxDiagNode& root);
void AddInput(DxDiagNode& root);
void AddNetwork(DxDiagNode& root);
void AddShowFilters(DxDiagNode& root);

}  // namespace linux_report
