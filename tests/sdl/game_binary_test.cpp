// The real game binary under Xvfb with llvmpipe: one run for the whole suite, screenshots at
// fixed presented frames, checked by pixel statistics. The frames follow the start-up: the
// fade-out (23 frames), the loading picture's fade-in (23 frames), the load (one frame per each
// of the 449 assets), then the stage with its entry scenes and play.
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
// The first enemy's entry: it drops inside the beam, in front of the close-up camera, with the
// sky above the wall tops behind it.
constexpr int kDuringFirstEntry = 520;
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
    // The mean colour over x1 <= x < x2, y1 <= y < y2.
    std::array<double, 3> Mean(int x1, int y1, int x2, int y2) const {
        std::array<double, 3> sum{0, 0, 0};
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                for (int k = 0; k < 3; ++k)
                    sum[k] += rgb[(static_cast<size_t>(y) * width + x) * 3 + k];
        const double count = static_cast<double>(x2 - x1) * (y2 - y1);
        for (double& v : sum)
            v /= count;
        return sum;
    }
    // How many pixels `wanted` picks.
    template <typename Pick>
    long Count(Pick wanted) const {
        long count = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (wanted(rgb[i], rgb[i + 1], rgb[i + 2])) ++count;
        return count;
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

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Each channel's share of the colour: the same under any brightness of the light.
std::array<double, 3> Shares(const std::array<double, 3>& c) {
    const double sum = std::max(c[0] + c[1] + c[2], 1.0);
    return {c[0] / sum, c[1] / sum, c[2] / sum};
}

class GameBinaryTest : public ::testing::Test {
  public:
    // The screenshots stay in the build tree to be looked at.
    static fs::path Folder() { return fs::path(VANTORRA_BUILD_DIR) / "sdl_game_shots"; }
    static fs::path Shot(int frame) {
        return Folder() / ("screenshot_" + std::to_string(frame) + ".png");
    }
    static fs::path Media(const char* name) {
        return fs::path(VANTORRA_BUILD_DIR) / "media" / name;
    }

    void SetUp() override {
        if (!fs::exists(VANTORRA_GAME_BINARY))
            GTEST_SKIP() << "the game binary " << VANTORRA_GAME_BINARY
                         << " is not built yet (it needs the game shell)";
        if (!fs::exists(Media("loading.png")))
            GTEST_SKIP() << "the media set is not in the build directory yet (build the `media` "
                            "target)";
        if (!XvfbDisplay::Ensure()) GTEST_SKIP() << "no X server (Xvfb) available";
    }

    // Runs the game until it has presented `frames` frames; false when it does not end.
    static bool RunGame(const std::string& shotFrames, int frames) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(VANTORRA_BUILD_DIR) != 0) _exit(126);
            setenv("VANTORRA_SCREENSHOT_FRAMES", shotFrames.c_str(), 1);
            setenv("VANTORRA_SCREENSHOT_DIR", Folder().c_str(), 1);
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

// Black after the fade-out, the loading picture, the 3D scene after the load and stage play.
void ExpectStartUpAndPlay() {
    const auto shot = GameBinaryTest::Shot;
    Picture black, loading, scene, expectedLoading;
    ASSERT_TRUE(black.Load(shot(kBlackAfterFadeOut)));
    ASSERT_TRUE(loading.Load(shot(kDuringLoad)));
    ASSERT_TRUE(scene.Load(shot(kAfterLoad)));
    ASSERT_TRUE(expectedLoading.Load(GameBinaryTest::Media("loading.png")));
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
    ASSERT_TRUE(hud.Load(GameBinaryTest::Media("frame.png")));
    EXPECT_LT(play.DifferenceFrom(hud, 0, 12), 8) << "the HUD frame's top edge";
    EXPECT_LT(play.DifferenceFrom(hud, 0, 110), 30) << "the HUD band";
    play.Statistics(130, 590, mean, spread);
    EXPECT_GT(mean, 40) << "the maze is lit";
    EXPECT_GT(spread, 15) << "floor, walls and figures";
    EXPECT_GT(play.DifferenceFrom(scene, 130, 590), 10) << "the view follows the heroine";
}

// The first enemy (type 1, pink) drops inside its translucent entry beam: the beam does not
// hide it.
void ExpectFirstEnemyThroughItsBeam() {
    Picture entry;
    ASSERT_TRUE(entry.Load(GameBinaryTest::Shot(kDuringFirstEntry)));
    const long pink =
        entry.Count([](int r, int g, int b) { return r > 170 && r - g > 50 && b > g + 10; });
    EXPECT_GT(pink, 500) << "pixels of the enemy's pink body";
}

// Stage "#10" is in world 2: its backdrop "wall_02.png" has the sky in its top half and the
// ground in its bottom half. High above the wall tops, left and right of the beam, the close-up
// sees the sky. The sky sphere is lit like everything else, which darkens it, so the colours
// compare by their shares of red, green and blue.
void ExpectSkyShowsTheBackdropPicturesTop() {
    Picture entry, backdrop;
    ASSERT_TRUE(entry.Load(GameBinaryTest::Shot(kDuringFirstEntry)));
    ASSERT_TRUE(backdrop.Load(GameBinaryTest::Media("wall_02.png")));
    const int half = backdrop.height / 2;
    const auto top = Shares(backdrop.Mean(0, 0, backdrop.width, half));
    const auto bottom = Shares(backdrop.Mean(0, half, backdrop.width, backdrop.height));
    for (const auto& region :
         {Shares(entry.Mean(0, 0, 200, 100)), Shares(entry.Mean(620, 0, 800, 100))})
        EXPECT_LT(Distance(region, top), Distance(region, bottom))
            << "sky region (" << region[0] << ", " << region[1] << ", " << region[2]
            << "), picture top (" << top[0] << ", " << top[1] << ", " << top[2] << "), bottom ("
            << bottom[0] << ", " << bottom[1] << ", " << bottom[2] << ")";
}

// One run of the game (it takes a minute or more) for every check of its pictures.
TEST_F(GameBinaryTest, StartUpEntrySceneSkyAndPlayLookAsTheyShould) {
    fs::create_directories(Folder());
    for (const auto& entry : fs::directory_iterator(Folder()))
        fs::remove(entry.path());
    std::string frames;
    for (int frame : {kBlackAfterFadeOut, kDuringLoad, kDuringFirstEntry, kAfterLoad, kInPlay}) {
        if (!frames.empty()) frames += ',';
        frames += std::to_string(frame);
    }
    ASSERT_TRUE(RunGame(frames, kInPlay)) << "the game did not end by itself";
    {
        SCOPED_TRACE("start-up and play");
        ExpectStartUpAndPlay();
    }
    {
        SCOPED_TRACE("the first enemy's entry");
        ExpectFirstEnemyThroughItsBeam();
    }
    {
        SCOPED_TRACE("the sky");
        ExpectSkyShowsTheBackdropPicturesTop();
    }
}

}  // namespace
}  // namespace vantorra_test
