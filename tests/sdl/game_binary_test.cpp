// The real game binary under Xvfb with llvmpipe: screenshots at fixed presented frames, checked
// by pixel statistics. The frames follow the start-up: the fade-out (23 frames), the loading
// picture's fade-in (23 frames), the load (one frame per each of the 449 assets), then the stage
// with its entry scenes and play.
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include "sdl/xvfb_display.h"

namespace vantorra_test {
namespace {

namespace fs = std::filesystem;

constexpr int kBlackAfterFadeOut = 23;
constexpr int kDuringLoad = 200;
constexpr int kAfterLoad = 600;
// Well past the entry scenes of the tenth stage, even on a slow machine: stage play with the HUD.
constexpr int kInPlay = 2600;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const fs::path& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (data == nullptr) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    // Mean brightness and its spread over rows y1 <= y < y2.
    void Statistics(int y1, int y2, double& mean, double& spread) const {
        double sum = 0, squares = 0;
        long count = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                const double value = (p[0] + p[1] + p[2]) / 3.0;
                sum += value;
                squares += value * value;
                ++count;
            }
        mean = sum / count;
        spread = std::sqrt(std::max(0.0, squares / count - mean * mean));
    }
    // Mean absolute difference per channel from `other` over rows y1 <= y < y2.
    double DifferenceFrom(const Picture& other, int y1, int y2) const {
        double sum = 0;
        long count = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < width * 3; ++x) {
                const size_t i = static_cast<size_t>(y) * width * 3 + x;
                sum += std::abs(rgb[i] - other.rgb[i]);
                ++count;
            }
        return sum / count;
    }
};

class GameBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(VANTORRA_GAME_BINARY))
            GTEST_SKIP() << "the game binary " << VANTORRA_GAME_BINARY
                         << " is not built yet (it needs the game shell)";
        if (!fs::exists(fs::path(VANTORRA_BUILD_DIR) / "media" / "loading.png"))
            GTEST_SKIP() << "the media set is not in the build directory yet (build the `media` "
                            "target)";
        if (!XvfbDisplay::Ensure()) GTEST_SKIP() << "no X server (Xvfb) available";
    }

    // Runs the game until it has presented `frames` frames; false when it does not end.
    static bool RunGame(const std::string& shotFrames, int frames, const fs::path& folder) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(VANTORRA_BUILD_DIR) != 0) _exit(126);
            setenv("VANTORRA_SCREENSHOT_FRAMES", shotFrames.c_str(), 1);
            setenv("VANTORRA_SCREENSHOT_DIR", folder.c_str(), 1);
            setenv("VANTORRA_QUIT_AFTER_FRAMES", std::to_string(frames).c_str(), 1);
            // In sanitizer builds the game's exit would report the blocks that Mesa, SDL and
            // D-Bus keep to the end; this test is about the pictures.
            setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
            execl(VANTORRA_GAME_BINARY, VANTORRA_GAME_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        // The blocking sequences under way when the run is told to end (the stage's entry
        // scenes) first run to their end, as when the window is closed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
};

TEST_F(GameBinaryTest, StartUpShowsBlackThenTheLoadingPictureThenTheThreeDScene) {
    // The screenshots stay in the build tree to be looked at.
    const fs::path folder = fs::path(VANTORRA_BUILD_DIR) / "sdl_game_shots";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
    const std::string frames = std::to_string(kBlackAfterFadeOut) + "," +
                               std::to_string(kDuringLoad) + "," + std::to_string(kAfterLoad) +
                               "," + std::to_string(kInPlay);
    ASSERT_TRUE(RunGame(frames, kInPlay, folder)) << "the game did not end by itself";

    const auto shot = [&](int frame) {
        return folder / ("screenshot_" + std::to_string(frame) + ".png");
    };
    Picture black, loading, scene, expectedLoading;
    ASSERT_TRUE(black.Load(shot(kBlackAfterFadeOut)));
    ASSERT_TRUE(loading.Load(shot(kDuringLoad)));
    ASSERT_TRUE(scene.Load(shot(kAfterLoad)));
    ASSERT_TRUE(expectedLoading.Load(fs::path(VANTORRA_BUILD_DIR) / "media" / "loading.png"));
    ASSERT_EQ(loading.width, 800);
    ASSERT_EQ(loading.height, 600);

    double mean = 0, spread = 0;
    black.Statistics(0, 600, mean, spread);
    EXPECT_LT(mean, 3) << "black after the fade-out";

    // The loading picture, apart from the moving indicator along y = 520.
    ASSERT_EQ(expectedLoading.width, 800);
    EXPECT_LT(loading.DifferenceFrom(expectedLoading, 0, 500), 6) << "the loading picture";

    // The 3D scene: lit, varied, and neither black nor the loading picture.
    scene.Statistics(0, 600, mean, spread);
    EXPECT_GT(mean, 40) << "the 3D scene is lit";
    EXPECT_GT(spread, 15) << "the 3D scene has sky, floor and blocks";
    EXPECT_GT(scene.DifferenceFrom(expectedLoading, 0, 500), 30) << "the load is over";

    // Stage play of the tenth stage: the HUD frame over the top of the screen (its digits and
    // bars change only small parts of it) and the maze seen by the follow camera below it.
    Picture play, hud;
    ASSERT_TRUE(play.Load(shot(kInPlay)));
    ASSERT_TRUE(hud.Load(fs::path(VANTORRA_BUILD_DIR) / "media" / "frame.png"));
    EXPECT_LT(play.DifferenceFrom(hud, 0, 12), 8) << "the HUD frame's top edge";
    EXPECT_LT(play.DifferenceFrom(hud, 0, 110), 30) << "the HUD band";
    play.Statistics(130, 590, mean, spread);
    EXPECT_GT(mean, 40) << "the maze is lit";
    EXPECT_GT(spread, 15) << "floor, walls and figures";
    EXPECT_GT(play.DifferenceFrom(scene, 130, 590), 10) << "the view follows the heroine";
}

}  // namespace
}  // namespace vantorra_test
