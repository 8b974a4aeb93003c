// The keyboard and joystick translations, without a window.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/sdl/input_map.h"

namespace {

// A code of 1 or more means a mapped key. The arrows and the keypad digits get separate codes, as
// with 200 for the up arrow and 72 for keypad 8.
TEST(InputMapTest, KeysTheGameReadsHaveTheirDirectInputCodes) {
    const std::pair<int, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_KP_8, 72},  {SDL_SCANCODE_KP_2, 80},   {SDL_SCANCODE_KP_4, 75},
        {SDL_SCANCODE_KP_6, 77},  {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_A, 30},
    };
    for (const auto& [sdl, code] : cases)
        EXPECT_EQ(engine::ScanCodeForSdlScancode(sdl), code) << sdl;
}

TEST(InputMapTest, UnknownAndOutOfRangeScancodesHaveNoCode) {
    EXPECT_EQ(engine::ScanCodeForSdlScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(engine::ScanCodeForSdlScancode(SDL_SCANCODE_AUDIOMUTE), 0);
    // One below the range and one past its end must give 0 as well, not an out-of-bounds read.
    EXPECT_EQ(engine::ScanCodeForSdlScancode(-1), 0);
    EXPECT_EQ(engine::ScanCodeForSdlScancode(SDL_NUM_SCANCODES), 0);
}

TEST(InputMapTest, JoystickAxesRescaleToPlusMinusThousand) {
    // Fractions drop toward zero: 327 * 1000 / 32767 is 9.98 and gives 9, and -1 gives 0. Both
    // uneven ends of the 16-bit range still reach a full 1000.
    const std::pair<int, int> cases[] = {
        {-32768, -1000}, {32767, 1000}, {0, 0}, {16384, 500}, {-16384, -500}, {327, 9}, {-1, 0},
    };
    for (const auto& [raw, scaled] : cases)
        EXPECT_EQ(engine::RescaleJoystickAxis(raw), scaled) << raw;
}

}  // namespace
