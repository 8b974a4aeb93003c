// The device sections of the live report: PCI system devices, display adapters, logical disks
// and the (empty) DirectX files.
#include <sys/statvfs.h>

#include <cstdio>
#include <sstream>

#include "compat/linux_files.h"
#include "compat/linux_report_parts.h"

namespace linux_report {
namespace {

std::string Hex4(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

// A PCI device's id in the usual hardware-id form, e.g. "PCI\VEN_8086&DEV_1237&SUBSYS_...".
std::string PciHardwareId(const std::string& dir) {
    const std::uint32_t subsystem = (linux_files::ReadHex(dir + "/subsystem_device") << 16) |
                                    (linux_files::ReadHex(dir + "/subsystem_vendor") & 0xFFFFu);
    char subsys[16];
    std::snprintf(subsys, sizeof subsys, "%08X", subsystem);
    char revision[8];
    std::snprintf(revision, sizeof revision, "%02X", linux_files::ReadHex(dir + "/revision"));
    return "PCI\\VEN_" + Hex4(linux_files::ReadHex(dir + "/vendor")) + "&DEV_" +
           Hex4(linux_files::ReadHex(dir + "/device")) + "&SUBSYS_" + subsys + "&REV_" + revision;
}

struct Mount {
    std::string device;
    std::string point;
    std::string type;
};

// Mounts of block devices, and always the root file system, one per mount point (the last
// mount over a point wins), in mount order.
std::vector<Mount> DiskMounts() {
    std::vector<Mount> mounts;
    for (const std::string& line : linux_files::ReadLines("/proc/self/mounts")) {
        std::istringstream fields(line);
        Mount m;
        if (!(fields >> m.device >> m.point >> m.type)) continue;
        if (m.device.rfind("/dev/", 0) != 0 && m.point != "/") continue;
        std::erase_if(mounts, [&](const Mount& old) { return old.point == m.point; });
        mounts.push_back(m);
    }
    return mounts;
}

// The sysfs directory of a block device node ("/dev/vda1" -> "/sys/class/block/vda1").
std::string BlockDir(const std::string& device) {
    const auto slash = device.rfind('/');
    return "/sys/class/block/" + device.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The hardware behind a block device; a partition's is its disk's.
std::string BlockHardwareDir(const std::string& blockDir) {
    if (linux_files::Exists(blockDir + "/device")) return blockDir + "/device";
    if (linux_files::Exists(blockDir + "/../device")) return blockDir + "/../device";
    return {};
}

}  // namespace

std::string FormatDiskSize(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
    return text;
}

std::string ReadDiskModel(const std::string& hardwareDir) {
    const std::string model = linux_files::ReadLine(hardwareDir + "/model");
    if (model.empty()) return {};
    // SCSI and ATA disks name their vendor in words; virtio's "vendor" is a bus id such as
    // "0x1af4", which says nothing about the model.
    std::string vendor = linux_files::ReadLine(hardwareDir + "/vendor");
    if (vendor.rfind("0x", 0) == 0) vendor.clear();
    return linux_files::Trim(vendor + " " + model);
}

void AddSystemDevices(DxDiagNode& root) {
    DxDiagNode& list = root.AddChild(u"DxDiag_SystemDevices");
    const std::string bus = "/sys/bus/pci/devices/";
    for (const std::string& slot : linux_files::ListDirectory(bus)) {
        const std::string dir = bus + slot;
        DxDiagNode& device = AddItem(list, SystemDeviceProps());
        char description[96];
        std::snprintf(description, sizeof description, "PCI device %04x:%04x (class %06x)",
                      linux_files::ReadHex(dir + "/vendor"), linux_files::ReadHex(dir + "/device"),
                      linux_files::ReadHex(dir + "/class"));
        device.SetText(u"szDescription", description)
            .SetText(u"szDeviceID", PciHardwareId(dir) + "\\" + slot);
        device.AddChild(u"Drivers");
        AddBoundDriver(device, dir);
    }
}

void AddDirectXFiles(DxDiagNode& root) {
    // No DirectX runtime exists here, so the list is empty; the notes say why.
    const char* notes = "No DirectX files: this system draws through OpenGL.";
    WithNeutralProps(root.AddChild(u"DxDiag_DirectXFiles"), DirectXFilesProps())
        .SetText(u"szDXFileNotesLocalized", notes)
        .SetText(u"szDXFileNotesEnglish", notes);
}

void AddDisplayDevices(DxDiagNode& root) {
    DxDiagNode& list = root.AddChild(u"DxDiag_DisplayDevices");
    const std::string drm = "/sys/class/drm/";
    const auto entries = linux_files::ListDirectory(drm);
    DWORD adapter = 0;
    for (const std::string& card : entries) {
        // Cards are "card0"; their connectors are "card0-HDMI-A-1".
        if (card.rfind("card", 0) != 0 || card.find('-') != std::string::npos) continue;
        const std::string dir = drm + card + "/device";
        const std::string driver = linux_files::LinkName(dir + "/driver");
        DxDiagNode& d = AddItem(list, DisplayDeviceProps());
        d.AddChild(u"DXVADeinterlaceCaps");  // no video-acceleration deinterlacers here
        char ids[4][16];
        std::snprintf(ids[0], 16, "0x%04X", linux_files::ReadHex(dir + "/vendor"));
        std::snprintf(ids[1], 16, "0x%04X", linux_files::ReadHex(dir + "/device"));
        std::snprintf(ids[2], 16, "0x%08X",
                      (linux_files::ReadHex(dir + "/subsystem_device") << 16) |
                          linux_files::ReadHex(dir + "/subsystem_vendor"));
        std::snprintf(ids[3], 16, "0x%04X", linux_files::ReadHex(dir + "/revision"));
        d.SetText(u"szDeviceName", "/dev/dri/" + card)
            .SetText(u"szDescription", driver.empty() ? card : driver + " (" + card + ")")
            .SetText(u"szKeyDeviceID", PciHardwareId(dir))
            .SetText(u"szDriverName", driver)
            .SetText(u"szVendorId", ids[0])
            .SetText(u"szDeviceId", ids[1])
            .SetText(u"szSubSysId", ids[2])
            .SetText(u"szRevisionId", ids[3])
            .SetUInt(u"iAdapter", adapter++)
            .SetBool(u"bCanRenderWindow", true);
        // The first connected output gives the current mode (its preferred mode comes first).
        for (const std::string& connector : entries) {
            if (connector.rfind(card + "-", 0) != 0) continue;
            if (linux_files::ReadLine(drm + connector + "/status") != "connected") continue;
            unsigned width = 0, height = 0;
            const std::string mode = linux_files::ReadLine(drm + connector + "/modes");
            if (std::sscanf(mode.c_str(), "%ux%u", &width, &height) == 2) {
                const std::string text = std::to_string(width) + " x " + std::to_string(height);
                d.SetUInt(u"dwWidth", width)
                    .SetUInt(u"dwHeight", height)
                    .SetText(u"szDisplayModeEnglish", text)
                    .SetText(u"szDisplayModeLocalized", text)
                    .SetText(u"szMonitorName", connector.substr(card.size() + 1));
                break;
            }
        }
    }
}

void AddLogicalDisks(DxDiagNode& root) {
    DxDiagNode& list = root.AddChild(u"DxDiag_LogicalDisks");
    DWORD index = 0;
    for (const Mount& mount : DiskMounts()) {
        DxDiagNode& disk = AddItem(list, LogicalDiskProps());
        disk.AddChild(u"Drivers");
        struct statvfs space = {};
        if (statvfs(mount.point.c_str(), &space) == 0) {
            disk.SetText(u"szFreeSpace", FormatDiskSize(static_cast<double>(space.f_bavail) *
                                                        static_cast<double>(space.f_frsize)))
                .SetText(u"szMaxSpace", FormatDiskSize(static_cast<double>(space.f_blocks) *
                                                       static_cast<double>(space.f_frsize)));
        }
        // The mount point stands in for the drive letter.
        const std::string hardware = BlockHardwareDir(BlockDir(mount.device));
        disk.SetText(u"szDriveLetter", mount.point)
            .SetText(u"szFileSystem", mount.type)
            .SetText(u"szPNPDeviceID", mount.device)
            .SetUInt(u"dwHardDriveIndex", index++);
        if (!hardware.empty()) {
            disk.SetText(u"szModel", ReadDiskModel(hardware));
            AddBoundDriver(disk, hardware);
        }
    }
}

}  // namespace linux_report
