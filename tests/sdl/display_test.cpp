// The window and display settings the game applies at start-up, on the real window.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "sdl/sdl_fixture.h"

namespace vantorra_test {
namespace {

using DisplayTest = SdlTest;

SDL_Window* WindowOf(const engine::SdlBackend& backend) {
    return SDL_GetWindowFromID(backend.WindowId());
}

TEST_F(DisplayTest, OffersModesThatFitTheDisplay) {
    // The private X server's screen is 1024x768 at 24 bits.
    EXPECT_EQ(CheckDisplayMode(800, 600, 32), 1);
    EXPECT_EQ(CheckDisplayMode(640, 480, 16), 1);
    EXPECT_EQ(CheckDisplayMode(4000, 3000, 32), 0);
    EXPECT_EQ(CheckDisplayMode(800, 600, 8), 0);
}

TEST_F(DisplayTest, TheEntryWindowHasAnEmptyCaptionUntilTheGameSetsOne) {
    // A fresh backend, without the set-up of the fixture.
    engine::ResetEngine(nullptr);
    backend_.reset();
    backend_ = std::make_unique<engine::SdlBackend>();
    engine::ResetEngine(backend_.get());
    SDL_Window* window = WindowOf(*backend_);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "");
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    SetWindowTitle("Vantorra体験版");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Vantorra体験版");
    SetWindowSize(800, 600);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(DisplayTest, FullScreenIsDesktopFullScreenUnlessAWindowIsAskedFor) {
    setenv("VANTORRA_WINDOWED", "1", 1);
    SetFullscreenMode();
    EXPECT_EQ(SDL_GetWindowFlags(WindowOf(*backend_)) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    unsetenv("VANTORRA_WINDOWED");
    HideMouse();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Any later display change applies full screen now that no window is asked for.
    SetWindowTitle("x");
    EXPECT_EQ(SDL_GetWindowFlags(WindowOf(*backend_)) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    // The picture stays the game's 800x600 whatever the window's size.
    Sync();
    GetImage(5, 0, 0, 800, 600, 0);
    EXPECT_EQ(GetImageWidth(5), 800);
    EXPECT_EQ(GetImageHeight(5), 600);
}

}  // namespace
}  // namespace vantorra_test
