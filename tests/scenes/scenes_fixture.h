// A fresh engine on the headless backend, the shell's and the scenes' globals as at program
// start, and small helpers to hold keys and make the title set.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "scenes/events.h"
#include "scenes/gallery.h"
#include "scenes/scenes.h"
#include "scenes/stage_select.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "support/files.h"

namespace scan {
inline constexpr int kEscape = 1;
inline constexpr int kSpace = 57;
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
}  // namespace scan

class ScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine(&backend_);
        SetSyncRate(62);
        g_SceneState = kSceneNone;
        g_QuickRestart = 0;
        g_AfterGameOver = 0;
        // Stage play's assets count as loaded so that starting a stage loads nothing.
        g_AssetsLoaded = 1;
        g_ScreenFadedOut = 0;
        g_SaveRecord = SaveRecord{};
        g_ContinueStage = 0;
        g_StageIndex = 0;
        std::memset(g_TreasureTaken, 0, sizeof g_TreasureTaken);
        g_MenuInputLatch = 0;
        g_IntroMoviePending = 0;
        g_BackToTitle = 0;
        InitSceneClock();
    }

    engine::State& State() { return engine::GetState(); }
    engine::InputSnapshot& Input() { return backend_.Input(); }
    void Hold(int code) { Input().keys[code] = 1; }
    void Release(int code) { Input().keys[code] = 0; }
    void ReleaseAll() { Input() = engine::InputSnapshot{}; }
    // Every input is released once `polls` more input reads have been made: long enough for a
    // step to see what is held, and a release wait then ends.
    void ReleaseAfterPolls(uint64_t polls) {
        const uint64_t until = backend_.InputPolls() + polls;
        backend_.SetInputScript([until](engine::InputSnapshot& in, uint64_t poll, uint32_t) {
            if (poll >= until) in = engine::InputSnapshot{};
        });
    }
    uint64_t Frames() const { return backend_.FramesPresented(); }

    // Stand-ins for the title and stage-select models: their frames run like any model's.
    void MakeTitleSet() {
        for (int id : {kTitleBackdropObject, kTitleMenuObject, kWorldDialObject, kRoundDialObject,
                       kStagePanelObject, kTitleCharacterObject}) {
            MakeObjectBox(id, 1, 1, 1);
        }
    }

    engine::HeadlessBackend backend_;
    testing_support::ScopedWorkFolder folder_;
};
