// A headless engine with every object that the actor table uses, all pool models hidden as the
// asset loader leaves them, and a cleared maze and actor table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "stage/actors.h"
#include "stage/maze.h"
#include "stage/speed_table.h"

class StageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine(&backend_);
        engine::PinScreenFps(60);
        for (int id = 2; id <= 25; ++id)
            MakeHiddenBox(id);
        for (int id = 368; id <= 425; ++id)
            MakeHiddenBox(id);
        for (int id = kShadowModelBase; id < kShadowModelBase + kActorSlots; ++id) {
            MakeHiddenBox(id);
        }
        std::memset(g_Maze, 0, sizeof g_Maze);
        InitActorTable();
        InitSpeedTableDefaults();
        ClearLiveCounters();
        g_LeaderSlot = 0;
    }

    void TearDown() override { engine::PinScreenFps(-1); }

    static void MakeHiddenBox(int id) {
        MakeObjectBox(id, 10, 10, 10);
        HideObject(id);
    }

    static const engine::Object& Object(int id) {
        const engine::Object* object = engine::GetState().objects.Find(id);
        EXPECT_NE(object, nullptr) << "object " << id;
        static const engine::Object kMissing;
        return object != nullptr ? *object : kMissing;
    }

    // Places an actor by hand, without the engine effects of a spawn.
    static ActorRecord& PlaceActor(int slot, ActorType type, float x, float y) {
        ActorRecord& actor = g_Actors[slot];
        actor.active = 1;
        actor.type = type;
        actor.posX = x;
        actor.posY = y;
        actor.objectId = slot == 0 ? kHeroineModel : 4 + slot;
        return actor;
    }

    engine::HeadlessBackend backend_;
};
