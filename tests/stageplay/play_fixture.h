// A headless stage with the heroine's, the enemies', the holes' and the balloons' objects as
// hidden boxes, an open maze, fresh hole and actor tables, a fixed random seed and the stage
// clocks cleared, so that the actor loop can be run frame by frame with scripted input.
#pragma once

#include <cstring>
#include <memory>

#include "engine/engine.h"
#include "shell/random.h"
#include "stage/actors.h"
#include "stage/holes.h"
#include "stage/movement.h"
#include "stage/player_state.h"
#include "stage/stage_fixture.h"
#include "stage/stage_start.h"
#include "stage/stage_step.h"
#include "support/files.h"

inline constexpr int kSpaceKey = 57;
inline constexpr int kUpKey = 200;
inline constexpr int kDownKey = 208;
inline constexpr int kLeftKey = 203;
inline constexpr int kRightKey = 205;

class PlayFixture : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        SetSyncRate(62);
        for (int id = kHoleModelBase; id < kHoleMarkerBase + kHoleSlots; ++id)
            MakeHiddenBox(id);
        InitHoleTable();
        g_CaptureCount = 0;
        g_FacingPending = 0;
        g_ParticleSpin = 0;
        g_DigButtonLatch = 1;
        g_LastHoleAction = 0;
        g_WorkingOnHole = 0;
        g_WorkingHoleIndex = 0;
        g_PlayerFacing = 0;
        g_TransformBlink = 0;
        g_Invulnerable = 0;
        g_DeathTime = 0;
        g_Lives = 3;
        g_TurnTimer.Clear();
        g_FacingTimer.Clear();
        g_PowerTimer.Clear();
        SeedRandom(20260101);
        folder_ = std::make_unique<testing_support::ScopedWorkFolder>();
        testing_support::WriteWav("sound.wav", 5000);
        for (int id = 1; id <= 14; ++id)
            LoadSound("sound.wav", id);
    }

    void TearDown() override {
        folder_.reset();
        StageFixture::TearDown();
    }

    static void StopAllSounds() {
        for (int id = 1; id <= 14; ++id)
            StopSound(id);
    }
    static bool IsPlaying(int sound) { return GetSoundPlaying(sound) != 0; }

    // Raises the wall of every cell that `rows` marks with '#', row 15 first.
    static void BuildMaze(const char* const rows[kMazeSize]) {
        for (int line = 0; line < kMazeSize; ++line) {
            const int row = kMazeSize - 1 - line;
            for (int col = 0; col < kMazeSize; ++col)
                g_Maze[row][col].wall = rows[line][col] == '#' ? 1 : 0;
        }
    }

    // Walls on both sides of column `col` over the whole height: a straight corridor.
    static void BuildColumnCorridor(int col) {
        for (int row = 0; row < kMazeSize; ++row) {
            if (col > 0) g_Maze[row][col - 1].wall = 1;
            if (col < kMazeSize - 1) g_Maze[row][col + 1].wall = 1;
        }
    }

    void Hold(int key, bool down = true) { backend_.Input().keys[key] = down ? 1 : 0; }
    void ReleaseAll() {
        for (int key : {kSpaceKey, kUpKey, kDownKey, kLeftKey, kRightKey})
            Hold(key, false);
    }

    // One frame of the parts of the stage step that the actors need.
    static void RunFrame() {
        RunActorLoop();
        AnimateHoles();
        Sync();
    }
    static void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            RunFrame();
    }
    // Runs frames until `done` holds or `limit` frames have passed; returns the frames run.
    template <class Done>
    static int RunUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            RunFrame();
        }
        return limit;
    }

    std::unique_ptr<testing_support::ScopedWorkFolder> folder_;

    static int Heading(int object) { return static_cast<int>(GetObjectAngleZ(object)); }
};
