// Keyboard, joystick and window closing through the real backend, with events injected into
// SDL's queue, through the X server (xdotool) and SDL's virtual joystick.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sdl/key_events.h"
#include "sdl/sdl_fixture.h"

namespace vantorra_test {
namespace {

using InputTest = SdlTest;

// Polls `query` until it gives `wanted` or two seconds pass.
bool Becomes(int (*query)(), int wanted) {
    // The steady clock keeps the two seconds true even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (query() == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last query catches a change that came during the final sleep.
    return query() == wanted;
}

TEST_F(InputTest, AHeldKeyReadsDownOnEveryQueryUntilReleased) {
    PushKey(SDL_SCANCODE_SPACE, true);
    PushKey(SDL_SCANCODE_KP_8, true);
    // Repeated reads show that a query does not use up the key's state.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetSpaceKeyState(), 1);
        EXPECT_EQ(GetScancodeState(72), 1);
    }
    // Keypad 8 is down under code 72, which must not count as the up arrow.
    EXPECT_EQ(GetUpKeyState(), 0);
    PushKey(SDL_SCANCODE_SPACE, false);
    EXPECT_EQ(GetSpaceKeyState(), 0);
    EXPECT_EQ(GetScancodeState(72), 1);
}

TEST_F(InputTest, AReleaseWaitSeesTheReleaseWithoutAFrame) {
    PushKey(SDL_SCANCODE_SPACE, true);
    ASSERT_EQ(GetSpaceKeyState(), 1);
    // The release comes about 100 ms into the polling below, so only the key queries themselves
    // can pick it up.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushKey(SDL_SCANCODE_SPACE, false);  // SDL's queue takes events from any thread
    });
    EXPECT_TRUE(Becomes(GetSpaceKeyState, 0));
    // The thread must be joined before it goes out of scope, or its destructor would terminate the
    // program.
    releaser.join();
    // A count of zero proves that no frame was presented to bring the release in.
    EXPECT_EQ(backend_->FramesPresented(), 0u);
}

TEST_F(InputTest, KeysFromTheXServerAreRead) {
    if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool missing";
    Sync();
    // Without a window manager the key goes to the window under the pointer.
    ASSERT_EQ(std::system("xdotool mousemove 400 300 keydown Right"), 0);
    // The key travels through another process and the X server, so it arrives some time after the
    // command returns; hence the polling.
    EXPECT_TRUE(Becomes(GetRightKeyState, 1));
    // The key is released even when the check above failed, since the X server would otherwise
    // keep it held for later tests.
    ASSERT_EQ(std::system("xdotool keyup Right"), 0);
    EXPECT_TRUE(Becomes(GetRightKeyState, 0));
}

// The half where Escape must not close runs first, because the other half leaves CheckAppRunning
// at 0.
TEST_F(InputTest, EscapeClosesOnlyUntilTheGameTakesItOver) {
    DisableEscapeKey();
    PushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_EQ(GetEscapeKeyState(), 1);
    Sync();
    EXPECT_EQ(CheckAppRunning(), 1);
    // Releasing the key makes the next press a fresh one.
    PushKey(SDL_SCANCODE_ESCAPE, false);

    engine::GetState().display.escapeEnabled = true;
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Sync();
    EXPECT_EQ(CheckAppRunning(), 0);
}

TEST_F(InputTest, ClosingTheWindowEndsTheProgram) {
    Sync();
    EXPECT_EQ(CheckAppRunning(), 1);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    // The event carries the id of the backend's own window, as a real close request would.
    event.window.windowID = backend_->WindowId();
    SDL_PushEvent(&event);
    Sync();
    EXPECT_EQ(CheckAppRunning(), 0);
}

TEST_F(InputTest, TheJoystickReadsAxesAndButtonsAAndB) {
    EXPECT_EQ(GetJoystickX(), 0) << "no joystick yet";
    // Two axes, two buttons and no hats; the result is a device index, negative on failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // SDL's virtual setters take an open joystick, not an index, so the test holds a handle of its
    // own.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    struct Case {
        Sint16 x, y;
        Uint8 a, b;
        int expectX, expectY, expectA, expectB;
    };
    // Raw axis values come first, then the buttons, then the expected readings: 16384 reads as
    // 500. The last row checks that everything returns to rest.
    const Case cases[] = {
        {-32768, 32767, 1, 0, -1000, 1000, 1, 0},
        {16384, -16384, 0, 1, 500, -500, 0, 1},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // SDL applies these values at its next joystick update, so the getters below must bring
        // that about themselves.
        SDL_JoystickSetVirtualAxis(joystick, 0, c.x);
        SDL_JoystickSetVirtualAxis(joystick, 1, c.y);
        SDL_JoystickSetVirtualButton(joystick, 0, c.a);
        SDL_JoystickSetVirtualButton(joystick, 1, c.b);
        EXPECT_EQ(GetJoystickX(), c.expectX);
        EXPECT_EQ(GetJoystickY(), c.expectY);
        EXPECT_EQ(GetJoystickFireA(), c.expectA);
        EXPECT_EQ(GetJoystickFireB(), c.expectB);
    }
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    EXPECT_TRUE(Becomes(GetJoystickFireA, 0));
}

}  // namespace
}  // namespace vantorra_test
