// One run of the reader over the provider of this machine.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "compat/dxdiag_tree.h"
#include "compat/linux_report_parts.h"
#include "support/files.h"
#include "sysinfo/diag_info.h"

namespace {

// The root file system's size in decimal gigabytes, as the report writes it.
std::string RootDiskSizeInGigabytes() {
    struct statvfs space = {};
    if (statvfs("/", &space) != 0) return "unknown";
    char text[32];
    // f_blocks counts units of f_frsize, not of f_bsize. Both are made double before multiplying,
    // so large disks cannot overflow: 20000000 blocks of 4096 bytes give "81.9 GB".
    std::snprintf(text, sizeof text, "%.1f GB",
                  static_cast<double>(space.f_blocks) * static_cast<double>(space.f_frsize) / 1e9);
    return text;
}

TEST(LiveProvider, ReportsThisMachinePlausibly) {
    {
        // The inner block destroys `info` before the two counters below are checked.
        DiagInfo info;
        ASSERT_EQ(info.Init(FALSE), S_OK);
        ASSERT_EQ(info.QueryAll(), S_OK);

        ASSERT_NE(info.systemInfo, nullptr);
        EXPECT_GT(info.systemInfo->ullPhysicalMemory, 0u);
        EXPECT_GT(info.systemInfo->dwOSMajorVersion, 0u);
        EXPECT_STRNE(info.systemInfo->szMachineNameEnglish, "");
        EXPECT_STREQ(info.systemInfo->szOSEnglish, "Linux");

        bool rootFound = false;
        for (const DiagLogicalDisk* disk : info.logicalDisks) {
            // Here the drive letter field holds the mount point, so the root file system is found
            // as "/".
            if (std::string(disk->szDriveLetter) == "/") {
                rootFound = true;
                EXPECT_STRNE(disk->szFileSystem, "");
                // Compares the total size and not the free space, which could change between the
                // report and this call.
                EXPECT_EQ(std::string(disk->szMaxSpace), RootDiskSizeInGigabytes());
                // rfind with position 0 looks only at the start of the text: it returns 0 for a
                // model such as "0x1af4" and npos for one without that prefix.
                EXPECT_NE(std::string(disk->szModel).rfind("0x", 0), 0u) << "a bus id is no model";
            }
        }
        EXPECT_TRUE(rootFound);
        ASSERT_NE(info.directXFiles, nullptr);
        EXPECT_STRNE(info.directXFiles->szDXFileNotesEnglish, "");
        ASSERT_NE(info.showFilters, nullptr);
        ASSERT_NE(info.networkInfo, nullptr);
        EXPECT_EQ(info.networkInfo->serviceProviders.size(), 1u);
    }
    // With the reader gone, each container it opened must have been released and each COM
    // initialization undone. Both counters outlive the reader, so something left over by it would
    // show here.
    EXPECT_EQ(DxDiagContainerCount(), 0);
    EXPECT_EQ(CoGetInitializeDepth(), 0);
}

// Every section of the live report carries every property the reader asks for.
TEST(LiveProvider, EverySectionReadsCompletely) {
    // The sections are queried one by one with EXPECT, so a section that fails does not hide the
    // results of those after it.
    DiagInfo info;
    ASSERT_EQ(info.Init(TRUE), S_OK);
    EXPECT_EQ(info.QuerySystemInfo(&info.systemInfo), S_OK);
    EXPECT_EQ(info.QuerySystemDevices(&info.systemDevices), S_OK);
    EXPECT_EQ(info.QueryDirectXFiles(&info.directXFiles), S_OK);
    EXPECT_EQ(info.QueryDisplayDevices(&info.displayDevices), S_OK);
    EXPECT_EQ(info.QuerySoundDevices(&info.soundDevices, &info.captureDevices), S_OK);
    EXPECT_EQ(info.QueryMusicInfo(&info.musicInfo), S_OK);
    EXPECT_EQ(info.QueryInputInfo(&info.inputInfo), S_OK);
    EXPECT_EQ(info.QueryNetworkInfo(&info.networkInfo), S_OK);
    EXPECT_EQ(info.QueryShowFilters(&info.showFilters), S_OK);
    EXPECT_EQ(info.QueryLogicalDisks(&info.logicalDisks), S_OK);
}

TEST(LiveProvider, DiskSizesAreDecimalGigabytesAsLabelled) {
    // Divided by 10^9 and rounded to one decimal: 83115741184 is 83.1. Dividing by 2^30 would give
    // 77.4 under the same label.
    EXPECT_EQ(linux_report::FormatDiskSize(83115741184.0), "83.1 GB");
    EXPECT_EQ(linux_report::FormatDiskSize(0), "0.0 GB");
}

// The cases fix these rules: a vendor that is a hexadecimal id is dropped, a vendor name is put
// before the model with one blank between, padding and the final newline are trimmed, and a
// missing file counts as empty text.
TEST(LiveProvider, DiskModelIsEmptyWhenTheDeviceNamesNone) {
    const testing_support::ScopedWorkFolder folder;
    const struct {
        const char* vendor;  // nullptr: no such file
        const char* model;
        const char* expected;
    } cases[] = {
        {"0x1af4", nullptr, ""},                                  // virtio
        {"ATA     ", "Samsung SSD 860 ", "ATA Samsung SSD 860"},  // SCSI and ATA
        {nullptr, "WDC PC SN730", "WDC PC SN730"},                // NVMe
        {"0x1af4", "QEMU disk", "QEMU disk"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh directory for every case, so a file written for an earlier case cannot stand in
        // for one that this case leaves out.
        const std::filesystem::path dir = folder.Path() / std::to_string(n++);
        std::filesystem::create_directory(dir);
        if (c.vendor != nullptr) std::ofstream(dir / "vendor") << c.vendor << "\n";
        if (c.model != nullptr) std::ofstream(dir / "model") << c.model << "\n";
        EXPECT_EQ(linux_report::ReadDiskModel(dir.string()), c.expected) << dir;
    }
}

}  // namespace
