// One run of the reader over the provider of this machine.
#include <gtest/gtest.h>

#include <string>

#include "compat/dxdiag_tree.h"
#include "sysinfo/diag_info.h"

namespace {

TEST(LiveProvider, ReportsThisMachinePlausibly) {
    {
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
            if (std::string(disk->szDriveLetter) == "/") {
                rootFound = true;
                EXPECT_STRNE(disk->szFileSystem, "");
                EXPECT_STRNE(disk->szMaxSpace, "");
            }
        }
        EXPECT_TRUE(rootFound);
        ASSERT_NE(info.directXFiles, nullptr);
        EXPECT_STRNE(info.directXFiles->szDXFileNotesEnglish, "");
        ASSERT_NE(info.showFilters, nullptr);
        ASSERT_NE(info.networkInfo, nullptr);
        EXPECT_EQ(info.networkInfo->serviceProviders.size(), 1u);
    }
    EXPECT_EQ(DxDiagContainerCount(), 0);
    EXPECT_EQ(CoGetInitializeDepth(), 0);
}

// Every section of the live report carries every property the reader asks for.
TEST(LiveProvider, EverySectionReadsCompletely) {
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

}  // namespace
