/*
 * Checks the asset queue, the fallback from a .png name to a .im1 file, and the whole load that
 * works through the queue and then sets up the stage. Queue tests read g_AssetQueue and
 * g_AssetQueueCount directly. Load tests open a ScopedWorkFolder first, write small media files
 * under relative paths, run LoadAllAssets and then inspect the engine by slot number. Slots are
 * therefore the contract here: a changed queue order or numbering breaks the expectations even
 * when every file loads.
 */
#include "shell/assets.h"

#include <filesystem>
#include <vector>

#include "shell_fixture.h"
#include "stage/maze.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedWorkFolder;
using testing_support::WritePng;

class AssetsTest : public ShellTest {};

TEST_F(AssetsTest, QueuesTheFullListInItsOrder) {
    QueueStageAssets();
    ASSERT_EQ(g_AssetQueueCount, 449);
    EXPECT_STREQ(g_AssetQueue[0].path, "Sylvetパワード\\パワード.x");
    EXPECT_EQ(g_AssetQueue[0].slot, 3);
    EXPECT_STREQ(g_AssetQueue[57].path, "フキダシ\\Pobbin2.x");
    EXPECT_EQ(g_AssetQueue[57].slot, 394);
    EXPECT_STREQ(g_AssetQueue[36].path, "フキダシ\\フキダシ1.x");
    EXPECT_STREQ(g_AssetQueue[56].path, "フキダシ\\Razzek1.x") << "types 17 to 25 use Razzek";
    // Entries 84 to 407 are 324 in number, one for each cell of an 18 x 18 grid, and their end
    // slots 24 and 347 are 324 numbers apart inclusive as well.
    EXPECT_EQ(g_AssetQueue[84].slot, 24) << "the first wall block is the ring's corner";
    EXPECT_EQ(g_AssetQueue[407].slot, 347);
    EXPECT_EQ(g_AssetQueue[433].kind, kAssetSound);
    EXPECT_EQ(g_AssetQueue[433].slot, 11);
    EXPECT_EQ(g_AssetQueue[436].slot, 6) << "the sound table starts with sound 6";
    EXPECT_EQ(g_AssetQueue[448].slot, 13);
    EXPECT_STREQ(g_AssetQueue[448].path, "bgm\\gameover.wav");
    for (int i = 0; i < g_AssetQueueCount; ++i)
        EXPECT_LT(std::strlen(g_AssetQueue[i].path), 64u) << "entry " << i;
}

TEST_F(AssetsTest, QueueNeverWritesPastItsCapacityOrPathLength) {
    const std::string longPath(100, 'a');
    // Five calls go beyond the capacity, so the count has to stop there while the calls themselves
    // stay harmless.
    for (int i = 0; i < kAssetQueueCapacity + 5; ++i)
        QueueAsset(kAssetImage, longPath.c_str(), i, 0);
    EXPECT_EQ(g_AssetQueueCount, kAssetQueueCapacity);
    // The 100-character path is cut to 63, which leaves room for the terminating null in 64 bytes.
    EXPECT_EQ(std::strlen(g_AssetQueue[0].path), 63u);
}

TEST_F(AssetsTest, AStandByPictureIsBorrowedAndTheFolderLeftAsItWas) {
    ScopedWorkFolder folder;
    WritePng("media/wall_01.im1", 32, 16, 0, 200, 0);
    LoadImageWithFallback("media\\wall_01.png", 1, 0);
    // The 32 x 16 size can only come from the .im1 file, as no .png was written.
    EXPECT_EQ(GetImageWidth(1), 32);
    EXPECT_EQ(GetImageHeight(1), 16);
    EXPECT_TRUE(fs::exists("media/wall_01.im1"));
    EXPECT_FALSE(fs::exists("media/wall_01.png"));
}

TEST_F(AssetsTest, OnlyPngNamesLookForAStandBy) {
    ScopedWorkFolder folder;
    WritePng("media/other.im1", 8, 8, 0, 0, 0);
    // The .im1 file exists for both names, so only the ending decides: .bmp stays empty and .PNG
    // gets the picture.
    LoadImageWithFallback("media\\other.bmp", 5, 1);
    LoadImageWithFallback("media\\other.PNG", 6, 1);
    EXPECT_EQ(IsImageLoaded(5), 0);
    EXPECT_EQ(IsImageLoaded(6), 1) << "the ending is compared without regard to case";
    EXPECT_TRUE(fs::exists("media/other.im1"));
}

// A folder with the loading pictures, a wall block model and the number sheets.
void WriteLoadFixture() {
    WritePng("media/loading.png", 800, 600, 10, 20, 30);
    WritePng("media/loading2.png", 30, 30, 250, 250, 250);
    WritePng("media/wall_01.im1", 64, 64, 40, 40, 200);
    testing_support::WriteTriangleModel("media/壁床/仕切りブロック.x");
    WritePng("media/number.png", 300, 36, 255, 255, 255);
    WritePng("media/number2.png", 150, 36, 255, 255, 255);
}

TEST_F(AssetsTest, LoadingScreenStepsTheIndicatorAndTheSetUpRaisesTheFirstWalls) {
    ScopedWorkFolder folder;
    WriteLoadFixture();
    std::vector<int> indicatorX;
    // The hook has to be in place before the load, since it gathers the indicator's x from the
    // frames as they are presented. One paste of image 36 is expected per queue entry.
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        for (const engine::DrawOp& op : state.drawOps)
            if (op.kind == engine::DrawOp::Kind::kPaste && op.image == 36)
                indicatorX.push_back(op.x1);
    });
    LoadAllAssets();
    ASSERT_EQ(indicatorX.size(), 449u);
    EXPECT_EQ(indicatorX[0], 395);
    // Ten steps of 35 from 395 give 745; the next step wraps to the start.
    EXPECT_EQ(indicatorX[10], 745);
    EXPECT_EQ(indicatorX[11], 395) << "the 12th entry starts the indicator again";
    EXPECT_EQ(IsImageLoaded(35), 0);
    EXPECT_EQ(IsImageLoaded(36), 0);
    EXPECT_EQ(GetImageWidth(1), 64) << "image 1 from the stand-by file";
    EXPECT_FALSE(fs::exists("media/wall_01.png"));

    int hiddenRing = 0;
    for (int row = -1; row <= 16; ++row)
        for (int col = -1; col <= 16; ++col) {
            // Row -1, column -1 gives 43 - 18 - 1 = 24, and row 16, column 16 gives 43 + 288 + 16
            // = 347, so the ring shares one numbering with the maze inside it.
            const int block = 43 + 18 * row + col;
            const bool ring = row < 0 || row > 15 || col < 0 || col > 15;
            if (ring) {
                hiddenRing += IsObjectVisible(block) == 0;
                continue;
            }
            // Rows and columns divisible by 3 stay open: cell (1, 1) is raised, (3, 1) is not.
            // Height and g_Maze must agree on this.
            const bool raised = col % 3 != 0 && row % 3 != 0;
            EXPECT_EQ(IsObjectVisible(block), 1);
            EXPECT_FLOAT_EQ(GetObjectPositionZ(block), raised ? -10.0f : 0.0f);
            EXPECT_EQ(g_Maze[row][col].wall, raised ? 1 : 0) << col << "," << row;
        }
    // 18 x 18 blocks less the 16 x 16 inside leave 68, so the entire ring is hidden.
    EXPECT_EQ(hiddenRing, 68);
    EXPECT_EQ(GetImageWidth(3), 24);
    EXPECT_EQ(GetImageWidth(22), 15);
    EXPECT_EQ(GetImageHeight(31), 36);
    EXPECT_EQ(State().objects.Find(433)->instanceOf, 432);
    EXPECT_EQ(State().objects.Find(456)->instanceOf, 432);
    EXPECT_EQ(IsObjectLoaded(457), 0) << "no shadow instance takes the READY banner's number";
    EXPECT_EQ(IsObjectLoaded(459), 0);
    EXPECT_EQ(State().camera.viewX2, 800);
}

TEST_F(AssetsTest, ASecondLoadNeitherFadesNorLoadsNorDraws) {
    ScopedWorkFolder folder;
    LoadAllAssets();
    EXPECT_EQ(g_ScreenFadedOut, 0) << "the loading picture's fade-in ends the load";
    const uint64_t frames = backend_.FramesPresented();
    const int now = GetTimer();
    // At least 491 frames, even though this test writes no media files.
    EXPECT_GE(frames, 449u + 21u + 21u);
    LoadAllAssets();
    EXPECT_EQ(backend_.FramesPresented(), frames);
    EXPECT_EQ(GetTimer(), now);
}

TEST_F(AssetsTest, AMissingNumberSheetLeavesItsDigitImagesEmpty) {
    ScopedWorkFolder folder;
    WriteLoadFixture();
    // The small digits come from number2.png, so they must survive the loss of the large sheet.
    fs::remove("media/number.png");
    LoadAllAssets();
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(IsImageLoaded(3 + d), 0) << "large digit " << d << " is no grab of the screen";
        EXPECT_EQ(IsImageLoaded(22 + d), 1) << "small digit " << d;
    }
}

TEST_F(AssetsTest, CorruptFilesLeaveTheirSlotsEmptyAndTheLoadGoesOn) {
    ScopedWorkFolder folder;
    WriteLoadFixture();
    const auto garbage = testing_support::RandomBytes(3000, 7);
    testing_support::WriteBytes("media/fire.png", garbage);
    testing_support::WriteBytes("media/壁床/床.x", garbage);
    testing_support::WriteBytes("media/bgm/変身.wav", garbage);
    testing_support::WriteBytes("media/やったー.mp3", garbage);
    auto png = testing_support::ReadBytes("media/loading2.png");
    // Half a real PNG starts validly and then breaks off, a different failure from random bytes.
    png.resize(png.size() / 2);
    testing_support::WriteBytes("media/shadow.png", png);
    LoadAllAssets();
    EXPECT_EQ(IsImageLoaded(15), 0);
    EXPECT_EQ(IsImageLoaded(80), 0);
    EXPECT_EQ(IsObjectLoaded(419), 0);
    EXPECT_EQ(GetSoundExist(5), 0);
    EXPECT_EQ(GetSoundExist(11), 0);
    // Block 62 is row 1, column 1, inside the ring.
    EXPECT_EQ(IsObjectVisible(43 + 18 + 1), 1) << "the set-up still ran";
}

}  // namespace
