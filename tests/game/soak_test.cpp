#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/assets.h"
#include "shell/game.h"
#include "shell/random.h"
#include "shell/scene.h"
#include "stage/actors.h"
#include "stage/stage_start.h"

namespace {

// Long runs of the whole game with restless scripted input: arrows, numeric pad, joystick and
// both buttons change every few dozen input reads (never Escape, which would quit). The game must
// keep playing through deaths, game overs and clears without leaving its bounds.
TEST(SoakTest, RestlessInputPlaysOnThroughDeathsAndGameOvers) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        engine::HeadlessBackend backend;
        engine::ResetEngine(&backend);
        // A fresh program: the load runs again and start-up enters stage play anew.
        g_AssetsLoaded = 0;
        g_SceneState = kSceneNone;
        uint32_t state = seed;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        bool outOfBounds = false;
        int gameOvers = 0, clears = 0;
        SceneId last = kSceneNone;
        backend.SetInputScript([&](engine::InputSnapshot& input, uint64_t poll, uint32_t) {
            if (poll % 37 != 0) return;
            input = engine::InputSnapshot{};
            const int keys[] = {200, 208, 203, 205, 72, 80, 75, 77};
            input.keys[keys[next() % 8]] = next() % 3 != 0;
            input.keys[57] = next() % 4 == 0;
            input.joystickX = static_cast<int>(next() % 2001) - 1000;
            input.joystickY = static_cast<int>(next() % 2001) - 1000;
            input.fireA = next() % 5 == 0;
            input.fireB = next() % 7 == 0;
        });
        backend.SetFrameHook([&](uint64_t frame, const engine::State&) {
            if (g_SceneState != last) {
                gameOvers += g_SceneState == kSceneGameOver;
                clears += g_SceneState == kSceneStageClear;
                last = g_SceneState;
            }
            for (const ActorRecord& actor : g_Actors)
                if (actor.active &&
                    (actor.posX < -1 || actor.posX > 301 || actor.posY < -1 || actor.posY > 301))
                    outOfBounds = true;
            if (frame >= 40000) backend.Close();
        });
        RunGame();
        EXPECT_FALSE(outOfBounds) << "seed " << seed;
        EXPECT_GT(gameOvers + clears, 0) << "seed " << seed;
        EXPECT_NE(g_SceneState, kSceneQuit) << "seed " << seed;
        EXPECT_GE(backend.FramesPresented(), 40000u);
    }
}

}  // namespace
