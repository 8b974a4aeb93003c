/*
 * Checks the frame step of stage play and the parts it is built from: the READY banner, time and
 * power bars, timed items, the hurry chaser, death and respawn, and the warning for an enemy
 * behind. Some tests start a whole stage with QuickStart and run RunStageStep, while others place
 * a few actors by hand and call one part alone. Time moves when a test advances the backend's
 * clock or calls Sync, so limits are tested one millisecond before and exactly on the value.
 * Drawing is read back from the list of draw operations, which has to be cleared between frames
 * that are compared.
 */
#include "stageflow_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

constexpr int kTenth = 9;
// The two bars differ in colour as well as in height on the screen, and a Box comparison covers
// both.
const std::array<uint8_t, 3> kTimeBarInk{50, 255, 255};
const std::array<uint8_t, 3> kPowerBarInk{128, 255, 50};
const std::array<uint8_t, 3> kWhite{255, 255, 255};

class StageStepTest : public StageFlowTest {
  protected:
    // A frame of the scene loop: the step, then Sync.
    void RunFrame() {
        ClearDrawOps();
        RunStageStep();
        Sync();
    }
    // Sets the elapsed stage time to exactly this value, whatever it was before. The reset has to
    // come first, since resetting after the advance would leave 0.
    void SetStageTime(uint32_t ms) {
        g_StageTimer.Reset();
        backend_.AdvanceMs(ms);
    }
    static int CountActors(ActorType type) {
        int n = 0;
        for (const ActorRecord& actor : g_Actors)
            n += actor.active && actor.type == type;
        return n;
    }
};

TEST_F(StageStepTest, EscapeQuitsBeforeAnythingElseOfTheFrame) {
    QuickStart(kTenth);
    backend_.Input().keys[1] = 1;
    // What the stage start may have drawn is dropped, so an empty list afterwards shows that the
    // step left before drawing.
    ClearDrawOps();
    RunStageStep();
    EXPECT_EQ(g_SceneState, kSceneQuit);
    EXPECT_TRUE(State().drawOps.empty());
    EXPECT_EQ(g_ReadyFrames, 0);
}

TEST_F(StageStepTest, ReadyBannerFreezesTheActorsWhileTheHudRuns) {
    QuickStart(kTenth);
    const float startY = g_Actors[0].posY;
    const float enemyX = g_Actors[1].posX;
    const float enemyY = g_Actors[1].posY;
    backend_.Input().keys[200] = 1;  // up held: she would walk
    // At the pinned 60 frames a second these 150 frames last about 2.5 seconds, hence the check
    // below for more than 2000 ms of stage time.
    for (int frame = 0; frame < 150; ++frame) {
        ClearDrawOps();
        RunStageStep();
        ASSERT_TRUE(IsObjectVisible(457)) << "frame " << frame;
        ASSERT_FALSE(Boxes().empty()) << "the time bar runs during READY";
        ASSERT_GE(Pastes().size(), 1u + 7 + 4 + 4) << "the frame picture and the HUD";
        Sync();
    }
    EXPECT_FLOAT_EQ(g_Actors[0].posY, startY);
    EXPECT_FLOAT_EQ(g_Actors[1].posX, enemyX);
    EXPECT_FLOAT_EQ(g_Actors[1].posY, enemyY);
    EXPECT_GT(g_StageTimer.GetElapsed(), 2000u);
    // The banner's placement: 15 units ahead of her, 30 up, tilted to the camera.
    EXPECT_FLOAT_EQ(Object(457).position.y, startY + 15);
    EXPECT_FLOAT_EQ(Object(457).position.z, -30);
    // 300 degrees is the same tilt as -60, the pitch of the camera in play.
    EXPECT_FLOAT_EQ(Object(457).angle.x, 300);

    ClearDrawOps();
    RunStageStep();
    EXPECT_FALSE(IsObjectVisible(457));
    EXPECT_EQ(g_ReadyFrames, 151);
    const std::vector<Box> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    // A left edge of 549 is the bar at time 0. Had the 2.5 seconds of READY been kept, the edge
    // would be at 549 + 150 * 2500 / 180000, about 551.
    EXPECT_EQ(boxes.front(), (Box{549, 14, 699, 29, kTimeBarInk})) << "the stage time restarts";
}

// Starts from a stage with nothing left to beat: the live counters are 0 and the heroine stands
// idle, so one step is enough to clear it. The timer is reset to get the full time bonus.
class ClearedTestTest : public StageStepTest {
  protected:
    void SetUp() override {
        StageStepTest::SetUp();
        PlaceActor(0, kActorSylvet, 100, 100).animState = kAnimIdle;
        g_StageIndex = kTenth;
        g_StageTimer.Reset();
    }
};

TEST_F(ClearedTestTest, BonusPastTwoThresholdsGivesTwoLives) {
    g_Score = 4999;
    // The bonus is 4000 + 1800 + 200 + 500 = 6500 and lifts the score from 4999 to 11499. That
    // passes 5000 and 10000 in one go, so lives go from 3 to 5 and the next extra life waits at
    // 15000.
    g_CaptureCount = 20;  // 4000, with 1800 for the time, 200 world and 500 round
    RunStageStep();
    EXPECT_EQ(g_SceneState, kSceneStageClear);
    EXPECT_EQ(g_LastClearBonus, 6500);
    EXPECT_EQ(g_Score, 11499);
    EXPECT_EQ(g_Lives, 5);
    EXPECT_EQ(g_NextExtraLife, 15000);
    EXPECT_EQ(g_StageTimer.paused, 1);
    const uint32_t stopped = g_StageTimer.GetElapsed();
    // The stage timer must stand still after the clear even though the clock runs on.
    backend_.AdvanceMs(3000);
    EXPECT_EQ(g_StageTimer.GetElapsed(), stopped);
}

TEST_F(ClearedTestTest, NoClearWhileTheHeroineDigsOrAnEnemyIsLeft) {
    g_Actors[0].animState = kAnimDig;
    RunStageStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    g_Actors[0].animState = kAnimIdle;
    // The clear check reads the live counters and not the actor table, so a count alone is enough
    // to hold it back.
    g_LindleCount = 1;
    RunStageStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    g_LindleCount = 0;
    g_SlinkoCount = 1;  // the hurry chaser does not count
    RunStageStep();
    EXPECT_EQ(g_SceneState, kSceneStageClear);
    // The score started at 0 and the bonus stays below the 5000 needed for an extra life.
    EXPECT_EQ(g_Lives, 3);
}

TEST_F(StageStepTest, HurryChaserComesAtTheLimitWithBannerAndMusic) {
    ScopedWorkFolder folder;
    testing_support::WriteWav("media/bgm/stagebgm02s.mp3", 500);
    QuickStart(kTenth);
    // Stage ten has a limit of 180000 ms, so the chaser must still be absent one millisecond
    // before it.
    SetStageTime(179999);
    RunHurryChaser();
    EXPECT_EQ(g_SlinkoCount, 0);
    backend_.AdvanceMs(1);
    RunHurryChaser();
    ASSERT_EQ(g_SlinkoCount, 1);
    EXPECT_EQ(CountActors(kActorSlinko), 1);
    int chaser = 0;
    // This search has no upper bound and relies on a live chaser being in the table. Both type and
    // active are tested, since a slot no longer in use may still hold an old type.
    while (g_Actors[chaser].type != kActorSlinko || !g_Actors[chaser].active)
        ++chaser;
    EXPECT_FLOAT_EQ(g_Actors[chaser].posX, kHurryChaserCells[kTenth][0] * 20.0f);
    EXPECT_FLOAT_EQ(g_Actors[chaser].posY, kHurryChaserCells[kTenth][1] * 20.0f);
    EXPECT_TRUE(IsObjectVisible(428));
    const engine::Playback* music = State().music.Find(1);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music->path.find("stagebgm02s.mp3"), std::string::npos);
    EXPECT_TRUE(music->looping);

    // The call that brought the chaser was frame 1, so 110 more make 111, the last frame with the
    // banner. The next call hides it.
    for (int frame = 1; frame < 111; ++frame)
        RunHurryChaser();
    EXPECT_EQ(g_HurryFrames, 111);
    EXPECT_TRUE(IsObjectVisible(428));
    RunHurryChaser();
    EXPECT_FALSE(IsObjectVisible(428));
    EXPECT_EQ(g_HurryFrames, 112);

    RemoveActor(chaser);
    RunHurryChaser();
    EXPECT_EQ(g_SlinkoCount, 1) << "a new chaser whenever none is alive past the limit";
    EXPECT_TRUE(IsObjectVisible(428));
}

struct TimeBarCase {
    // The left edge is the one that moves; the right edge stays at 699.
    uint32_t elapsedMs;
    int left;  // -1: no bar
};

TEST_F(StageStepTest, TimeBarShrinksFromTheLeftToTheLimit) {
    // The bar is 150 wide and the left edge is 549 + 150 * elapsed / 180000, cut to a whole
    // number. 90000 gives 624 and 179999 gives 698, while at the limit itself no bar is drawn.
    const TimeBarCase cases[] = {{0, 549}, {90000, 624}, {179999, 698}, {180000, -1}};
    g_StageIndex = kTenth;
    for (const TimeBarCase& c : cases) {
        ClearDrawOps();
        SetStageTime(c.elapsedMs);
        DrawTimeBar();
        const std::vector<Box> expected =
            c.left < 0 ? std::vector<Box>{} : std::vector<Box>{{c.left, 14, 699, 29, kTimeBarInk}};
        EXPECT_EQ(Boxes(), expected) << "elapsed " << c.elapsedMs;
    }
}

TEST_F(StageStepTest, CaptureLampShowsWhileAnEnemyIsTrapped) {
    g_Holes[2].active = 1;
    // The occupant is an actor slot, and 0 means an empty hole, which works because slot 0 belongs
    // to the heroine.
    g_Holes[2].occupant = 3;
    RunCaptureLamp();
    EXPECT_EQ(Pastes(), (std::vector<Paste>{{14, 730, 30, true}}));
    EXPECT_TRUE(SoundPlaying(7));
    EXPECT_TRUE(State().sounds.Find(7)->looping);
    g_Holes[2].occupant = 0;
    ClearDrawOps();
    RunCaptureLamp();
    EXPECT_TRUE(Pastes().empty());
    EXPECT_FALSE(SoundPlaying(7));
}

struct PowerBarCase {
    uint32_t powerMs;
    ActorAnim anim;
    int left;  // -1: no bar
    bool transformsBack;
};

TEST_F(StageStepTest, PowerBarAndTheEndOfThePower) {
    // The power lasts 45000 ms and its bar is measured like the time bar: 22500 gives 549 + 75 =
    // 624. While she digs, the end is put off however late it gets, and the first check in another
    // pose turns her back.
    const PowerBarCase cases[] = {
        {0, kAnimIdle, 549, false},
        {22500, kAnimWalk, 624, false},
        {44999, kAnimIdle, 698, false},
        {45000, kAnimDig, -1, false},  // digging: no bar, the power goes on
        {60000, kAnimDig, -1, false},
        {45000, kAnimIdle, -1, true},
    };
    for (const PowerBarCase& c : cases) {
        ActorRecord& heroine = PlaceActor(0, kActorSylvet, 100, 100);
        // These fields are set after PlaceActor, which puts the normal model back into the record
        // and leaves the power and the pose of the case before.
        heroine.powered = 1;
        heroine.objectId = kHeroinePoweredModel;
        heroine.animState = c.anim;
        g_PowerTimer.Reset();
        backend_.AdvanceMs(c.powerMs);
        ClearDrawOps();
        RunPowerBar();
        const std::vector<Box> expected =
            c.left < 0 ? std::vector<Box>{} : std::vector<Box>{{c.left, 39, 699, 54, kPowerBarInk}};
        SCOPED_TRACE(c.powerMs);
        EXPECT_EQ(Boxes(), expected);
        EXPECT_EQ(heroine.animState == kAnimTransform, c.transformsBack);
        if (c.transformsBack) {
            // Turning back also restarts the power timer, which reads 45000 until then.
            EXPECT_EQ(g_PowerTimer.GetElapsed(), 0u);
        }
    }
    g_Actors[0].powered = 0;
    ClearDrawOps();
    RunPowerBar();
    EXPECT_TRUE(Boxes().empty()) << "no bar without the power";
}

TEST_F(StageStepTest, SpeedUpEndsAfterFiveSeconds) {
    ActorRecord& heroine = PlaceActor(0, kActorSylvet, 100, 100);
    heroine.speedUpActive = 1;
    heroine.speedUpTimer.Reset();
    backend_.AdvanceMs(4999);
    EndSpeedUp();
    EXPECT_EQ(heroine.speedUpActive, 1);
    backend_.AdvanceMs(1);
    EndSpeedUp();
    EXPECT_EQ(heroine.speedUpActive, 0);
}

TEST_F(StageStepTest, TimedPowerUpsStopAtTheFirstFlagOfZero) {
    g_StageIndex = kTenth;
    g_StageItemFlags[kTenth][0] = 1;
    g_StageItemFlags[kTenth][1] = 0;
    // This item must never come: the 0 before it ends the list, so flags after a gap have no
    // effect.
    g_StageItemFlags[kTenth][2] = 1;
    SetStageTime(29999);
    SpawnTimedPowerUp();
    EXPECT_EQ(g_PowerUpCount, 0);
    backend_.AdvanceMs(1);
    SpawnTimedPowerUp();
    ASSERT_EQ(g_PowerUpCount, 1);
    int slot = 1;
    while (g_Actors[slot].type != kActorPowerUp)
        ++slot;
    EXPECT_FLOAT_EQ(g_Actors[slot].posX, g_StageItemCells[kTenth][0][0] * 20.0f);
    EXPECT_FLOAT_EQ(g_Actors[slot].posY, g_StageItemCells[kTenth][0][1] * 20.0f);
    RemoveActor(slot);
    // The stage time is now 230000 ms, far beyond the first item's 30000, so a missing item cannot
    // be put down to the time.
    backend_.AdvanceMs(200000);
    SpawnTimedPowerUp();
    // The second call shows that the index does not creep past the zero flag from one frame to the
    // next.
    SpawnTimedPowerUp();
    EXPECT_EQ(g_PowerUpCount, 0);
    EXPECT_EQ(g_TimedItemIndex, 1);
}

TEST_F(StageStepTest, NextTimedPowerUpWaitsUntilTheFieldIsEmpty) {
    g_StageIndex = kTenth;
    for (int i = 0; i < 3; ++i)
        g_StageItemFlags[kTenth][i] = 1;
    SetStageTime(30000);
    SpawnTimedPowerUp();
    backend_.AdvanceMs(70000);  // 100 s: the second is due but the first still lies there
    SpawnTimedPowerUp();
    EXPECT_EQ(g_PowerUpCount, 1);
    // The index counts the items already brought, and it must not move while the next one is held
    // back, or that item would be lost.
    EXPECT_EQ(g_TimedItemIndex, 1);
    for (int slot = 1; slot < kActorSlots; ++slot) {
        if (g_Actors[slot].active && g_Actors[slot].type == kActorPowerUp) RemoveActor(slot);
    }
    SpawnTimedPowerUp();
    EXPECT_EQ(g_PowerUpCount, 1);
    EXPECT_EQ(g_TimedItemIndex, 2);
}

TEST_F(StageStepTest, RespawnTwoSecondsAfterTheHitThenBlinkUntilSix) {
    // The position is cut down to whole cells of 20: 143.7 gives cell 7 and 140, and 79.9 gives
    // cell 3 and 60, where rounding to the nearest would give 80.
    ActorRecord& heroine = PlaceActor(0, kActorSylvet, 143.7f, 79.9f);
    heroine.targetAngle = 90;
    g_DeathTime = GetTimer();
    RemoveActor(0);
    backend_.AdvanceMs(1999);
    RunRespawnAndBlink();
    EXPECT_EQ(heroine.active, 0);
    backend_.AdvanceMs(1);
    RunRespawnAndBlink();
    ASSERT_EQ(heroine.active, 1);
    EXPECT_FLOAT_EQ(heroine.posX, 140);
    EXPECT_FLOAT_EQ(heroine.posY, 60) << "the lower of the two cells";
    EXPECT_EQ(g_Invulnerable, 1);
    EXPECT_TRUE(IsObjectVisible(kHeroineModel)) << "2000 / 120 = 16, even: shown";
    backend_.AdvanceMs(40);  // 2040 / 120 = 17
    RunRespawnAndBlink();
    EXPECT_FALSE(IsObjectVisible(kHeroineModel));
    backend_.AdvanceMs(3959);  // 5999
    RunRespawnAndBlink();
    EXPECT_EQ(g_Invulnerable, 1);
    backend_.AdvanceMs(1);
    RunRespawnAndBlink();
    EXPECT_EQ(g_Invulnerable, 0);
    // At 5999 ms the blink was in an odd step, 5999 / 120 = 49, and so hidden. The end has to show
    // the model itself, or she would stay invisible.
    EXPECT_TRUE(IsObjectVisible(kHeroineModel));
}

// Brings the heroine to the last frame of her death, frame 89, in a running stage whose READY
// banner is over. Each test then changes the one thing it is about, such as the lives, the
// attacker or the frame.
class DeathFollowUpTest : public StageStepTest {
  protected:
    void SetUp() override {
        StageStepTest::SetUp();
        QuickStart(kTenth);
        g_ReadyFrames = 151;
        ActorRecord& heroine = g_Actors[0];
        heroine.animState = kAnimDefeated;
        heroine.lastHitByType = kActorPobbin;
        SetObjectFrame(heroine.objectId, 89);
    }
};

TEST_F(DeathFollowUpTest, WaitsForTheLastFrameOfTheDeath) {
    SetObjectFrame(kHeroineModel, 88.9f);
    EXPECT_EQ(RunDeathFollowUp(), kDeathContinue);
    EXPECT_EQ(g_Actors[0].active, 1);
}

TEST_F(DeathFollowUpTest, WithoutAHeroineModelThereIsNoDeathToWaitFor) {
    g_Lives = 2;
    DeleteObject(kHeroineModel);  // a missing or damaged model file leaves its slot empty
    EXPECT_EQ(RunDeathFollowUp(), kDeathSkipHeroine);
    EXPECT_EQ(g_Actors[0].active, 0);
}

TEST_F(DeathFollowUpTest, EnemyHitRemovesHerAndPlayGoesOn) {
    g_Lives = 2;
    EXPECT_EQ(RunDeathFollowUp(), kDeathSkipHeroine);
    EXPECT_EQ(g_Actors[0].active, 0);
    EXPECT_EQ(g_SceneState, kSceneStage);
}

TEST_F(DeathFollowUpTest, HurryChaserCatchRestartsTheStageQuickly) {
    g_Lives = 2;
    g_Actors[0].lastHitByType = kActorSlinko;
    // Moving the enemy two cells away makes the later position check prove that the stage was laid
    // out anew.
    g_Actors[1].posX += 40;  // an enemy that had walked away
    EXPECT_EQ(RunDeathFollowUp(), kDeathEndStep);
    EXPECT_EQ(g_QuickRestart, 1);
    EXPECT_EQ(g_Actors[0].active, 1);
    EXPECT_FLOAT_EQ(g_Actors[1].posX, g_StageActorCells[kTenth][0][0] * 20.0f);
    EXPECT_EQ(g_ReadyFrames, 0) << "the READY banner shows again";
    // The restart keeps the lives as they were.
    EXPECT_EQ(g_Lives, 2);
}

TEST_F(DeathFollowUpTest, LastLifeFadesTheLightToGameOver) {
    g_Lives = 0;
    SetAmbientLight(60);
    std::vector<int> levels;
    backend_.SetFrameHook(
        [&](uint64_t, const engine::State& state) { levels.push_back(state.ambientLevel); });
    EXPECT_EQ(RunDeathFollowUp(), kDeathEndStep);
    EXPECT_EQ(g_SceneState, kSceneGameOver);
    // The last 31 levels are cut out below, which needs at least that many. Frames shown before
    // the fade are allowed and not compared.
    ASSERT_GE(levels.size(), 31u);
    const std::vector<int> fade(levels.end() - 31, levels.end());
    // The light drops by 2 a frame from 60, so the last of the 31 frames is at 0.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(fade[i], 60 - 2 * i);
}

struct BehindCase {
    float x, y;
    ActorType type;
    bool counts;
};

TEST_F(StageStepTest, EnemyCloseBehindTheHeroinesModelAngle) {
    // She stands at (100, 100) with her model facing heading 0 (+y).
    const BehindCase cases[] = {
        {100, 40, kActorPobbin, true},           // straight behind at 60
        {100, 39, kActorPobbin, false},          // 61
        {100, 160, kActorPobbin, false},         // ahead
        {100, 70, kActorSlinko, true},           // the chaser counts too
        {100, 70, kActorPowerUp, false},         // items do not
        {100 + 10.4f, 41, kActorTasker, true},   // about 170 degrees off
        {100 + 30.0f, 50, kActorTasker, false},  // about 149 degrees off
    };
    for (const BehindCase& c : cases) {
        PlaceActor(0, kActorSylvet, 100, 100);
        RotateObjectZ(kHeroineModel, 0);
        ActorRecord& other = PlaceActor(3, c.type, c.x, c.y);
        EXPECT_EQ(IsEnemyBehindPlayer(), c.counts) << c.x << "," << c.y;
        other.active = 0;
    }
    PlaceActor(3, kActorPobbin, 100, 50);
    RotateObjectZ(kHeroineModel, 180);
    EXPECT_FALSE(IsEnemyBehindPlayer()) << "by the model's angle: now she faces it";
    g_Actors[0].active = 0;
    // The model is turned back so that the enemy is behind her again, which leaves the inactive
    // heroine as the one reason for the answer.
    RotateObjectZ(kHeroineModel, 0);
    EXPECT_FALSE(IsEnemyBehindPlayer());
}

TEST_F(StageStepTest, WarningPulsesRedThenFadesBackToWhite) {
    PlaceActor(0, kActorSylvet, 100, 100);
    ActorRecord& enemy = PlaceActor(3, kActorPobbin, 100, 60);
    RunWatchBehindWarning();
    // The colour is set from the pulse before the pulse moves on, so the first frame is still
    // white although the pulse already reads 1.
    EXPECT_EQ(State().ambientColor, kWhite);
    EXPECT_EQ(g_WarnPulse, 1);
    EXPECT_TRUE(SoundPlaying(4));
    for (int i = 1; i < 25; ++i)
        RunWatchBehindWarning();
    RunWatchBehindWarning();  // p = 25
    // The checked colours fit green and blue at 255 - 5.1 * p: 25 gives 127.5, cut to 127.
    EXPECT_EQ(State().ambientColor, (std::array<uint8_t, 3>{255, 127, 127}));
    EXPECT_EQ(g_WarnPulse, 26);

    enemy.active = 0;
    RunWatchBehindWarning();  // fading from 26 toward 0 by 5
    EXPECT_EQ(g_WarnFading, 1);
    EXPECT_EQ(g_WarnPulse, 21);
    // The fade frame also draws first and steps afterwards: the colour belongs to 26, with 255 -
    // 132.6 cut to 122, while the pulse is already 21.
    EXPECT_EQ(State().ambientColor, (std::array<uint8_t, 3>{255, 122, 122}));
    for (int i = 0; i < 4; ++i)
        RunWatchBehindWarning();  // 16, 11, 6, 1
    EXPECT_EQ(g_WarnFading, 1);
    RunWatchBehindWarning();  // 1 - 5: ends at 0
    EXPECT_EQ(g_WarnFading, 0);
    EXPECT_EQ(g_WarnPulse, 0);
    EXPECT_TRUE(SoundPlaying(4)) << "the sound stops in the frame after the fade";
    RunWatchBehindWarning();
    EXPECT_EQ(State().ambientColor, kWhite);
    EXPECT_FALSE(SoundPlaying(4));
}

TEST_F(StageStepTest, WarningPastTheRedPeakFadesUpward) {
    PlaceActor(0, kActorSylvet, 100, 100);
    ActorRecord& enemy = PlaceActor(3, kActorPobbin, 100, 60);
    // 80 calls bring the pulse to 80, beyond the reddest point. The shorter way back to white is
    // now up to 100 and not down to 0, and four steps of 5 end exactly there.
    for (int i = 0; i < 80; ++i)
        RunWatchBehindWarning();
    EXPECT_EQ(g_WarnPulse, 80);
    enemy.active = 0;
    for (int i = 0; i < 4; ++i)
        RunWatchBehindWarning();  // 85, 90, 95, 100
    EXPECT_EQ(g_WarnPulse, 100);
    EXPECT_EQ(g_WarnFading, 0);
}

}  // namespace
