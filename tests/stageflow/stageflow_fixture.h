// A headless engine with every object, image and sound that stage play addresses, made without
// files, and stage play's globals as at program start with the stage tables parsed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/fades.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/actors.h"
#include "stage/collisions.h"
#include "stage/cutscenes.h"
#include "stage/holes.h"
#include "stage/hud.h"
#include "stage/maze.h"
#include "stage/movement.h"
#include "stage/player_state.h"
#include "stage/speed_table.h"
#include "stage/stage_start.h"
#include "stage/stage_step.h"
#include "stage/stage_tables.h"
#include "stage/transform_particles.h"

// A picture drawn on the screen, reduced to what the tests compare. The defaulted comparison
// covers all four fields, so whole lists can be compared with EXPECT_EQ.
struct Paste {
    int image;
    int x;
    int y;
    bool transparent;
    bool operator==(const Paste&) const = default;
};

// A filled bar by its two corners and its colour, which tells apart bars that differ in nothing
// else.
struct Box {
    int x1, y1, x2, y2;
    std::array<uint8_t, 3> color;
    bool operator==(const Box&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows readable positions
// and not raw bytes.
inline std::ostream& operator<<(std::ostream& out, const Paste& p) {
    return out << "paste(" << p.image << " at " << p.x << "," << p.y
               << (p.transparent ? " t)" : ")");
}
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "box(" << b.x1 << "," << b.y1 << "," << b.x2 << "," << b.y2 << ")";
}

// Picks the pastes out of the engine's draw list and keeps their order, so a test can ask for the
// first one. The list holds what was drawn since it was last cleared.
inline std::vector<Paste> Pastes() {
    std::vector<Paste> out;
    for (const engine::DrawOp& op : engine::GetState().drawOps) {
        if (op.kind == engine::DrawOp::Kind::kPaste)
            out.push_back({op.image, op.x1, op.y1, op.transparent});
    }
    return out;
}

inline std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const engine::DrawOp& op : engine::GetState().drawOps) {
        if (op.kind == engine::DrawOp::Kind::kBox)
            out.push_back({op.x1, op.y1, op.x2, op.y2, op.color});
    }
    return out;
}

// Base of the stage play tests. A derived fixture that overrides SetUp has to call this one first,
// because it resets the engine and the globals and would wipe out actors or times set earlier.
class StageFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine(&backend_);
        // A fixed rate makes frame counts convertible to time: 150 synced frames last 2.5 seconds.
        engine::PinScreenFps(60);
        MakeObjects();
        MakeImagesAndSounds();
        ResetStageGlobals();
    }

    // The pinned rate belongs to the engine and not to the fixture object, so it is released here
    // for tests that follow.
    void TearDown() override { engine::PinScreenFps(-1); }

    static void MakeHiddenBox(int id) {
        MakeObjectBox(id, 10, 10, 10);
        // Objects start hidden, so one that a test finds visible was shown by stage code or by the
        // test itself.
        HideObject(id);
    }

    static void MakeObjects() {
        for (int id = 1; id <= 458; ++id) {
            // These three ids are left without an object, and Object() answers for them with its
            // default value.
            if (id == 420 || id == 426 || id == 431) continue;
            MakeHiddenBox(id);
        }
        // The heroine models rest at their load-time height.
        PositionObject(kHeroineModel, 0, 0, -21.5f);
        PositionObject(kHeroinePoweredModel, 0, 0, -21.5f);
    }

    static void MakeImagesAndSounds() {
        engine::State& state = engine::GetState();
        // Marking an image as existing is enough here, since the tests look at which image is
        // drawn and not at its pixels.
        for (int id = 1; id <= 41; ++id)
            state.images.Make(id)->exists = true;
        for (int id = 1; id <= 16; ++id)
            MakeSound(id, 1000);
    }

    static void MakeSound(int id, uint32_t lengthMs) {
        engine::Playback* sound = engine::GetState().sounds.Make(id);
        *sound = engine::Playback{};
        sound->exists = true;
        sound->lengthMs = lengthMs;
    }

    // The path stays as a fresh Playback has it, which lets a test tell this music from music
    // loaded from a file.
    static void MakeMusic(int id, uint32_t lengthMs) {
        engine::Playback* music = engine::GetState().music.Make(id);
        *music = engine::Playback{};
        music->exists = true;
        music->lengthMs = lengthMs;
    }

    static void ResetStageGlobals() {
        g_SceneState = kSceneStage;
        g_QuickRestart = 0;
        g_ClearFrameCount = 0;
        g_ClearCheerPlayed = 0;
        g_ScreenFadedOut = 0;
        g_SaveRecord = SaveRecord{};
        g_TreasureCount = 0;
        std::memset(g_TreasureTaken, 0, sizeof g_TreasureTaken);
        g_StageIndex = 9;
        g_Score = 0;
        g_Lives = 3;
        g_NextExtraLife = 5000;
        std::memset(g_Maze, 0, sizeof g_Maze);
        InitActorTable();
        InitHoleTable();
        InitSpeedTableDefaults();
        ClearLiveCounters();
        // Tests write into the parsed tables, for example the item flags, so they are parsed again
        // for each test.
        ParseStageTables();
        g_LeaderSlot = 0;
        g_CaptureCount = 0;
        g_ReadyFrames = 0;
        g_HurryFrames = 0;
        g_LastClearBonus = 0;
        g_DeathTime = 0;
        g_Invulnerable = 0;
        g_TimedItemIndex = 0;
        g_WarnBehind = 0;
        g_WarnFading = 0;
        g_WarnPulse = 0;
        InitStageTimer();
        InitFacingTimer();
        InitPowerTimer();
        InitTurnTimer();
        g_ParticleSettings = GetDefaultParticleSettings();
        g_WorkingOnHole = 0;
        g_DigButtonLatch = 1;
        g_PlayerFacing = 0;
        g_TransformBlink = 0;
    }

    // The stage without its entry scenes.
    static void QuickStart(int stage) {
        g_StageIndex = stage;
        // Has to be set before StartStage, which plays the entry scenes when it finds 0 here.
        g_QuickRestart = 1;
        StartStage();
    }

    static engine::State& State() { return engine::GetState(); }

    static const engine::Object& Object(int id) {
        const engine::Object* object = engine::GetState().objects.Find(id);
        // Stands in for an id without an object, so callers get a reference in either case and
        // need no null check.
        static const engine::Object kMissing;
        return object != nullptr ? *object : kMissing;
    }

    static void ClearDrawOps() { engine::GetState().drawOps.clear(); }

    static bool SoundPlaying(int id) { return GetSoundPlaying(id) != 0; }

    // Places an actor by hand, without the engine effects of a spawn.
    static ActorRecord& PlaceActor(int slot, ActorType type, float x, float y) {
        // Fills in five fields and leaves the rest of the record as it was, so a test that depends
        // on the pose or the power sets it afterwards. The live counters do not change either: a
        // test that needs an enemy counted sets the counter itself.
        ActorRecord& actor = g_Actors[slot];
        actor.active = 1;
        actor.type = type;
        actor.posX = x;
        actor.posY = y;
        // Slot 0 uses the heroine's model and the others object 4 + slot, so slot 3 gets object 7.
        actor.objectId = slot == 0 ? kHeroineModel : 4 + slot;
        return actor;
    }

    // The engine keeps working with this backend after SetUp, so it is a member and lives as long
    // as the test does.
    engine::HeadlessBackend backend_;
};
