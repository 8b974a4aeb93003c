/*
 * Checks how a stage is set up from its tables, with and without the entry scenes. QuickStart sets
 * g_QuickRestart before StartStage and so goes straight to the laid-out stage, while tests that
 * call StartStage directly let the entries of the enemies and the heroine play. Those scenes
 * present frames inside the one call, so the tests watch them through a frame hook or an input
 * script installed beforehand. Positions are compared with the stage tables, at 20 units to a
 * cell.
 */
#include <cmath>

#include "stageflow_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

class StageStartTest : public StageFlowTest {};

// Stage numbers count from 0 in the tables, so the tenth stage has index 9.
constexpr int kTenth = 9;

TEST_F(StageStartTest, ResetGameProgressStartsAtTheTenthStage) {
    g_StageIndex = 3;
    g_Lives = 0;
    g_Score = 777;
    g_NextExtraLife = 20000;
    ResetGameProgress();
    EXPECT_EQ(g_StageIndex, kTenth);
    EXPECT_EQ(g_Lives, 3);
    EXPECT_EQ(g_Score, 0);
    EXPECT_EQ(g_NextExtraLife, 5000);
    EXPECT_FLOAT_EQ(State().camera.position.z, -50);
    EXPECT_FLOAT_EQ(State().camera.nearRange, 1);
    EXPECT_FLOAT_EQ(State().camera.farRange, 600);
}

TEST_F(StageStartTest, QuickStartOfTheTenthStageLaysOutWallsActorsAndItems) {
    // Leftovers of an earlier play that the start must clear.
    g_WarnPulse = 40;
    g_WarnBehind = 1;
    g_ReadyFrames = 151;
    g_TimedItemIndex = 2;
    g_Invulnerable = 1;
    g_CaptureCount = 5;
    // The start must leave this latch at 1, which is also what the fixture sets, so it is put to 0
    // here to make the reset visible.
    g_DigButtonLatch = 0;
    g_WorkingOnHole = 1;
    g_Holes[3].active = 1;
    // A hole has both a record and a model, and the start must clear the one and hide the other,
    // so both are set up here.
    ShowObject(kHoleModelBase + 3);
    ShowObject(457);
    SetAmbientLightColor(MakeRgb(255, 10, 10));
    // Time passes before the start so that the later check for a stage timer at 0 cannot hold
    // merely because the clock never moved.
    backend_.AdvanceMs(50000);

    QuickStart(kTenth);

    const ActorType expectedTypes[] = {kActorPobbin, kActorTasker, kActorLindle, kActorRazzek,
                                       kActorWozzel, kActorHemsby, kActorRazzek2};
    for (int i = 0; i < 7; ++i) {
        const ActorRecord& actor = g_Actors[1 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(actor.active, 1);
        EXPECT_EQ(actor.type, expectedTypes[i]);
        // The cell table is indexed by actor type minus 1: the enemy in slot 1 reads row 0. A cell
        // value of 3 would give the position 60.
        const int32_t* cell = g_StageActorCells[kTenth][expectedTypes[i] - 1];
        EXPECT_FLOAT_EQ(actor.posX, cell[0] * 20.0f);
        EXPECT_FLOAT_EQ(actor.posY, cell[1] * 20.0f);
        EXPECT_TRUE(IsObjectVisible(actor.objectId));
        EXPECT_TRUE(IsObjectVisible(kShadowModelBase + 1 + i));
    }
    // Then the treasure and the speed-up; the power-ups wait for the stage step.
    EXPECT_EQ(g_Actors[8].type, kActorTreasure);
    EXPECT_FLOAT_EQ(g_Actors[8].posX, g_StageItemCells[kTenth][kItemTreasure][0] * 20.0f);
    EXPECT_EQ(g_Actors[9].type, kActorSpeedUp);
    // The seven enemies fill slots 1 to 7 and the two items 8 and 9, so slot 10 must still be
    // free.
    EXPECT_EQ(g_Actors[10].active, 0);
    EXPECT_EQ(g_PowerUpCount, 0);

    const ActorRecord& heroine = g_Actors[0];
    EXPECT_EQ(heroine.active, 1);
    EXPECT_FLOAT_EQ(heroine.posX, g_StagePlayerStart[kTenth][0] * 20.0f);
    EXPECT_FLOAT_EQ(heroine.posY, g_StagePlayerStart[kTenth][1] * 20.0f);
    EXPECT_FLOAT_EQ(GetObjectAngleZ(kHeroineModel), 0);
    EXPECT_EQ(g_LeaderSlot, 1);

    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            const bool wall = g_StageWallMaps[kTenth][row][col] != 0;
            // The wall blocks are numbered 18 to a row although 16 columns are walked here. Row 2,
            // column 3 is object 43 + 36 + 3 = 82.
            const engine::Object& block = Object(43 + row * 18 + col);
            ASSERT_EQ(g_Maze[row][col].wall, wall ? 1 : 0) << col << "," << row;
            EXPECT_EQ(block.visible, wall);
            // Up is negative z, so a wall block is raised by 10 while the block of an open cell
            // stays hidden at 0.
            EXPECT_FLOAT_EQ(block.position.z, wall ? -10.0f : 0.0f);
            EXPECT_FLOAT_EQ(block.position.x, col * 20.0f);
        }
    }
    EXPECT_TRUE(IsObjectVisible(419));
    EXPECT_EQ(Object(1).textureImage, 1) << "the backdrop goes on the sky sphere";

    EXPECT_EQ(g_Holes[3].active, 0);
    EXPECT_FALSE(IsObjectVisible(kHoleModelBase + 3));
    EXPECT_FALSE(IsObjectVisible(457));
    EXPECT_EQ(State().ambientColor, (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(g_WarnPulse, 0);
    EXPECT_EQ(g_WarnBehind, 0);
    EXPECT_EQ(g_ReadyFrames, 0);
    EXPECT_EQ(g_TimedItemIndex, 0);
    EXPECT_EQ(g_Invulnerable, 0);
    EXPECT_EQ(g_CaptureCount, 0);
    EXPECT_EQ(g_DigButtonLatch, 1);
    EXPECT_EQ(g_WorkingOnHole, 0);
    EXPECT_EQ(g_StageTimer.GetElapsed(), 0u);
    EXPECT_EQ(g_StageTimer.paused, 0);
    EXPECT_NE(g_SaveRecord.unlockedStageMask & GetStageUnlockBit(kTenth), 0u);
    EXPECT_EQ(backend_.FramesPresented(), 0u) << "a quick start draws no frame";
}

// The flag set here belongs to one stage and removes its treasure. The speed-up has no such memory
// and is laid out again.
TEST_F(StageStartTest, TakenTreasureIsLeftOutButTheSpeedUpComesEveryTime) {
    g_TreasureTaken[kTenth] = 1;
    QuickStart(kTenth);
    int treasures = 0;
    int speedUps = 0;
    for (const ActorRecord& actor : g_Actors) {
        treasures += actor.active && actor.type == kActorTreasure;
        speedUps += actor.active && actor.type == kActorSpeedUp;
    }
    EXPECT_EQ(treasures, 0);
    EXPECT_EQ(speedUps, 1);
}

TEST_F(StageStartTest, ListedEnemyOnAWallCellIsPlacedThere) {
    // Both stages list this enemy at cell (0, 0), which is a wall in their maps. The start must
    // neither move it nor leave it out.
    for (int stage : {17, 19}) {
        QuickStart(stage);
        bool found = false;
        for (const ActorRecord& actor : g_Actors) {
            if (actor.active && actor.type == kActorRazzek10) {
                found = true;
                EXPECT_FLOAT_EQ(actor.posX, 0);
                EXPECT_FLOAT_EQ(actor.posY, 0);
            }
        }
        EXPECT_TRUE(found) << "stage " << stage;
        EXPECT_EQ(g_Maze[0][0].wall, 1);
    }
}

TEST_F(StageStartTest, ConfirmPressedWhileEnemiesSpawnSkipsEveryEntryScene) {
    // The key reads as down as soon as slot 1 is active, so the press arrives in the middle of
    // StartStage, after the first enemy is placed.
    backend_.SetInputScript([](engine::InputSnapshot& input, uint64_t, uint32_t) {
        input.keys[57] = g_Actors[1].active;  // from the first spawn on
    });
    // StartStage is called directly because QuickStart would set g_QuickRestart itself, and the
    // test has to see the key press do that.
    g_StageIndex = kTenth;
    StartStage();
    EXPECT_EQ(g_QuickRestart, 1);
    EXPECT_EQ(backend_.FramesPresented(), 0u);
    EXPECT_FALSE(SoundPlaying(14)) << "the heroine's entry sound is stopped at once";
    EXPECT_FALSE(SoundPlaying(9));
    // Skipping the scenes must still leave the last enemy placed and shown.
    EXPECT_TRUE(IsObjectVisible(g_Actors[7].objectId));
}

TEST_F(StageStartTest, FullStartPlaysTheEntriesInTypeOrderThenTheHeroine) {
    std::vector<int> entryOrder;
    // Object 427 stands on the spot of the enemy whose entry is playing, so its position tells
    // which slot is on. A slot is noted only when it differs from the last one noted, which turns
    // the many frames of one entry into a single item.
    backend_.SetFrameHook([&](uint64_t, const engine::State&) {
        for (int slot = 1; slot <= 7; ++slot) {
            if (Object(427).visible && Object(427).position.x == g_Actors[slot].posX &&
                Object(427).position.y == g_Actors[slot].posY &&
                (entryOrder.empty() || entryOrder.back() != slot)) {
                entryOrder.push_back(slot);
            }
        }
    });
    g_StageIndex = kTenth;
    const uint32_t start = backend_.NowMs();
    StartStage();
    EXPECT_EQ(entryOrder, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(g_QuickRestart, 0);
    EXPECT_FALSE(IsObjectVisible(427));
    EXPECT_FALSE(IsObjectVisible(429));
    EXPECT_FALSE(SoundPlaying(9));
    EXPECT_FALSE(SoundPlaying(14));
    for (int slot = 1; slot <= 7; ++slot) {
        // The model rests at the whole-number part of the height in the record: trunc drops the
        // fraction toward zero, so -21.5 would become -21.
        EXPECT_FLOAT_EQ(GetObjectPositionZ(g_Actors[slot].objectId),
                        std::trunc(g_Actors[slot].posZ))
            << "slot " << slot << " rests";
    }
    // The rise is paced by its own clock, so a fast frame rate ends the scene a little short of
    // the rest height.
    EXPECT_NEAR(GetObjectPositionZ(kHeroineModel), -21.0f, 1.0f);
    // The sweep places the camera before each step, so the last placed pose is one step short
    // of the play pose (pitch -60, height -51); the follow camera takes over in play.
    EXPECT_FLOAT_EQ(State().camera.angle.x, -61);
    EXPECT_FLOAT_EQ(State().camera.position.z, -50);
    EXPECT_GT(backend_.NowMs() - start, 7u * 4000u) << "each enemy entry takes seconds";
}

TEST_F(StageStartTest, FadedOutScreenFadesInOnTheFirstEnemy) {
    g_ScreenFadedOut = 1;
    QuickStart(kTenth);
    EXPECT_EQ(g_ScreenFadedOut, 0);
    // A quick start otherwise draws no frame, so the frames counted here come from the fade-in.
    EXPECT_GE(backend_.FramesPresented(), 21u);
    EXPECT_TRUE(IsObjectVisible(g_Actors[1].objectId)) << "shown again after its close-up";
}

TEST_F(StageStartTest, FadeInComesBeforeTheFirstEnemysEntryScene) {
    g_ScreenFadedOut = 1;
    // -1 stands for not seen yet, which is why the unsigned frame numbers are cast to a signed
    // type.
    int64_t lastFadeFrame = -1;
    int64_t firstBeamFrame = -1;
    int beamFramesOfFirstEnemy = 0;
    backend_.SetFrameHook([&](uint64_t frame, const engine::State& state) {
        const engine::Sprite* fade = state.sprites.Find(1);
        // This is overwritten on each frame that shows the fade sprite and so ends as the last
        // one, while the beam's frame below is kept from its first sighting.
        if (fade != nullptr && fade->visible) lastFadeFrame = static_cast<int64_t>(frame);
        const engine::Object* beam = state.objects.Find(427);
        if (beam->visible && firstBeamFrame < 0) firstBeamFrame = static_cast<int64_t>(frame);
        beamFramesOfFirstEnemy += beam->visible && beam->position.x == g_Actors[1].posX &&
                                  beam->position.y == g_Actors[1].posY;
    });
    g_StageIndex = kTenth;
    StartStage();
    EXPECT_GE(lastFadeFrame, 20);
    EXPECT_GT(firstBeamFrame, lastFadeFrame);
    // The three parts add up to 79 frames. An entry cut short by the fade would give a smaller
    // count.
    EXPECT_EQ(beamFramesOfFirstEnemy, 14 + 51 + 14) << "the first enemy still plays its entry";
    EXPECT_EQ(g_ScreenFadedOut, 0);
}

TEST_F(StageStartTest, StageMusicOfTheWorldLoops) {
    ScopedWorkFolder folder;
    testing_support::WriteWav("media/bgm/stagebgm02.mp3", 500);
    MakeMusic(1, 100);  // the music of before, replaced
    QuickStart(kTenth);
    const engine::Playback* music = State().music.Find(1);
    ASSERT_NE(music, nullptr);
    // Only the file name is looked for, so the folder in front of it does not matter.
    EXPECT_NE(music->path.find("stagebgm02.mp3"), std::string::npos);
    EXPECT_TRUE(music->playing);
    EXPECT_TRUE(music->looping);
}

}  // namespace
