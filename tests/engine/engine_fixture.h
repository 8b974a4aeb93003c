/*
 * Gives engine tests a headless engine, reset and set to a sync rate of 62 before each test.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine(&backend_);
        SetSyncRate(62);
    }
    engine::State& State() { return engine::GetState(); }
    engine::HeadlessBackend backend_;
};
