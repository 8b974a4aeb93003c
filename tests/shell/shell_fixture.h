// A fresh engine on the headless backend and the shell's globals as at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/save_data.h"
#include "shell/scene.h"

// Base of the engine-driven tests. gtest builds a new fixture for each test and runs SetUp before
// its body, so globals changed by one test do not reach the next. A derived class that overrides
// SetUp has to call this one first.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine(&backend_);
        g_SceneState = kSceneNone;
        g_QuickRestart = 0;
        g_ClearFrameCount = 0;
        g_ClearCheerPlayed = 0;
        g_AfterGameOver = 0;
        g_AssetsLoaded = 0;
        g_AssetQueueCount = 0;
        g_ScreenFadedOut = 0;
        g_SaveRecord = SaveRecord{};
        g_TreasureCount = 0;
        g_ContinueStage = 0;
        g_StageIndex = 0;
        std::memset(g_TreasureTaken, 0, sizeof g_TreasureTaken);
    }

    engine::State& State() { return engine::GetState(); }

    // Each test has its own backend, and with it its own clock, hooks and frame count.
    engine::HeadlessBackend backend_;
};
