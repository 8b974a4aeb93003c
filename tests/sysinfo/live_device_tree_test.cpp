// The live report's device trees, built from a sysfs-like directory of the test's own and read
// back through the reader.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "compat/linux_report_parts.h"
#include "diag_test.h"

namespace {

namespace fs = std::filesystem;

class LiveDeviceTreeTest : public DiagTest {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directories.
        devices_ = fs::temp_directory_path() / ("sysinfo-usb-" + std::to_string(getpid()));
        fs::create_directories(devices_);
        // The target that every device's "driver" link points to. It lies inside devices_, so the
        // tree builder also meets an entry here that is no USB device.
        fs::create_directories(devices_ / "drivers" / "hub");
    }
    void TearDown() override {
        // remove_all deletes the "driver" links themselves and does not follow them.
        fs::remove_all(devices_);
        DiagTest::TearDown();
    }
    // A USB device directory with its id files, bound to the "hub" driver.
    void AddDevice(const std::string& name, const char* vendor, const char* product) {
        const fs::path dir = devices_ / name;
        fs::create_directories(dir);
        std::ofstream(dir / "idVendor") << vendor << "\n";
        std::ofstream(dir / "idProduct") << product << "\n";
        std::ofstream(dir / "product") << "Device " << name << "\n";
        // The driver's name is not written in any file: "hub" can only come from the name of the
        // link's target. The test expects it both as szService and as the driver entry's szName.
        fs::create_directory_symlink(devices_ / "drivers" / "hub", dir / "driver");
    }
    fs::path devices_;
};

TEST_F(LiveDeviceTreeTest, UsbDevicesHangBelowTheirHubs) {
    // The names give the topology: usb1 is the root hub of bus 1, 1-1 and 1-2 sit on its ports 1
    // and 2, and 1-1.2 sits on port 2 of the hub 1-1.
    AddDevice("usb1", "1d6b", "0002");
    AddDevice("1-1", "05e3", "0610");
    AddDevice("1-1.2", "046d", "c52b");
    AddDevice("1-2", "0781", "5567");
    fs::create_directories(devices_ / "1-1:1.0");  // an interface, not a device
    DxDiagNode& input = NodeAt(root(), u"DxDiag_DirectInput");
    linux_report::WithNeutralProps(input, InputProps());
    linux_report::AddUsbTree(input.AddChild(u"DxDiag_DirectInputUSBRoot"), devices_.string() + "/");
    // The other three lists exist but stay empty, so the reader can get through the whole input
    // section with nodes only in the USB tree.
    for (const char16_t* list : {u"DxDiag_DirectInputDevices", u"DxDiag_DirectInputGameports",
                                 u"DxDiag_DirectInputPS2Devices"}) {
        input.AddChild(list);
    }
    InitInfo();
    ASSERT_EQ(info->QueryInputInfo(&info->inputInfo), S_OK);

    const auto& roots = info->inputInfo->usbRootTree;
    ASSERT_EQ(roots.size(), 1u);
    // The id files hold hexadecimal digits without a prefix, so "1d6b" must arrive as 0x1d6b.
    EXPECT_EQ(roots[0]->dwVendorID, 0x1d6bu);
    EXPECT_STREQ(roots[0]->szService, "hub");
    ASSERT_EQ(roots[0]->drivers.size(), 1u);
    EXPECT_STREQ(roots[0]->drivers[0]->szName, "hub");
    // Two children, not three: the interface directory 1-1:1.0 must not appear, and 1-1.2 belongs
    // one level further down.
    ASSERT_EQ(roots[0]->children.size(), 2u);
    const DiagDeviceNode& hub = *roots[0]->children[0];
    EXPECT_STREQ(hub.szLocation, "1-1");
    // The ids are written in upper case here, although the file says "05e3".
    EXPECT_STREQ(hub.szMatchingDeviceId, "VID_05E3&PID_0610");
    ASSERT_EQ(hub.children.size(), 1u);
    EXPECT_STREQ(hub.children[0]->szDescription, "Device 1-1.2");
    EXPECT_EQ(hub.children[0]->dwProductID, 0xc52bu);
    // Children are looked up by index, so the tree must list siblings in name order, whatever
    // order the directory walk returns.
    EXPECT_STREQ(roots[0]->children[1]->szLocation, "1-2");
}

}  // namespace
