/*
 * Runs the camera moves and the entry and vanish scenes, then checks the camera poses, model
 * heights and exact frame counts they produce. A scene call returns only when the scene is over,
 * so a test installs its frame hook or input script before the call and reads the final state
 * after it. Hooks append one value per presented frame, which makes a vector index a frame number.
 * Expected totals are sums with one term per phase of the scene, so a change of timing in one
 * phase also moves the indices checked after it. A more negative z is higher up.
 */
#include <cmath>

#include "stageflow_fixture.h"

namespace {

class CutscenesTest : public StageFlowTest {
  protected:
    // The camera's angle around the point (x, y) it looks at: the offset is (d sin A, -d cos A).
    static int CameraAngleAround(const engine::State& state, float x, float y) {
        // With the offset (d sin A, -d cos A), atan2(ox, -oy) gives A back whatever the distance d
        // is.
        const double ox = state.camera.position.x - x;
        const double oy = state.camera.position.y - y;
        const double a = std::atan2(ox, -oy) * 180.0 / M_PI;
        // Negative results move up into 0 to 360 before rounding. The final modulo is still
        // needed, because 359.7 rounds to 360 and has to read as 0.
        return static_cast<int>(std::lround(a < 0 ? a + 360 : a)) % 360;
    }
    static void ExpectCameraAt(float x, float y, int angle, float distance, float height,
                               float pitch) {
        // Builds the position from the same offset formula that CameraAngleAround inverts. x and y
        // get a tolerance for the trigonometry, while height and pitch are compared as floats.
        const double rad = angle * M_PI / 180.0;
        const engine::Camera& camera = State().camera;
        EXPECT_NEAR(camera.position.x, x + distance * std::sin(rad), 1e-3);
        EXPECT_NEAR(camera.position.y, y - distance * std::cos(rad), 1e-3);
        EXPECT_FLOAT_EQ(camera.position.z, height);
        EXPECT_FLOAT_EQ(camera.angle.x, pitch);
    }
    // Presses confirm from the first input read on which `when` holds.
    void PressConfirmWhen(std::function<bool()> when) {
        // The script outlives this call, so it owns its copy of the condition and its own latch.
        // Whatever the condition captures by reference must live until the scene ends.
        backend_.SetInputScript(
            [when, pressed = false](engine::InputSnapshot& input, uint64_t, uint32_t) mutable {
                // Once true, the latch keeps the key down and the condition is no longer
                // evaluated, so a condition that holds only briefly still gives a lasting press.
                pressed = pressed || when();
                input.keys[57] = pressed;
            });
    }
    ActorRecord& PlaceEnemy(int slot, ActorType type, float x, float y, float z) {
        ActorRecord& enemy = PlaceActor(slot, type, x, y);
        // The height is set both in the record and on the model, so the two agree when a scene
        // starts.
        enemy.posZ = z;
        PositionObject(enemy.objectId, x, y, z);
        ShowObject(enemy.objectId);
        return enemy;
    }
};

struct WrapCase {
    float a, b, distance;
};

TEST_F(CutscenesTest, WrappedAngleDistanceTakesTheShorterWay) {
    // The last three cases fix the limits: 350 to 10 is 20 across zero and not 340, opposite
    // angles give 180, and swapping the order of the arguments does not make the result negative.
    const WrapCase cases[] = {{0, 359, 1}, {10, 10, 0}, {0, 180, 180}, {350, 10, 20}, {90, 0, 90}};
    for (const WrapCase& c : cases)
        EXPECT_FLOAT_EQ(GetWrappedAngleDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
}

TEST_F(CutscenesTest, CloseUpHeightIsTheHeroinesHeightCut) {
    EXPECT_EQ(g_CloseUpCameraHeight, -21);
}

struct CloseUpCase {
    ActorType type;
    int addedAngle;
    int height;
    int pitch;
};

TEST_F(CutscenesTest, EnemyCloseUpPoseByType) {
    const CloseUpCase cases[] = {
        {kActorPobbin, 220, -21, -90},   {kActorLindle, 157, -11, -110},
        {kActorTasker, 157, -31, -60},   {kActorRazzek6, 220, -21, -90},
        {kActorRazzek2, 157, -11, -110}, {kActorRazzek3, 157, -11, -110},
        {kActorRazzek4, 157, -31, -60},  {kActorRazzek5, 157, -31, -60},
        {kActorRazzek7, 157, -11, -110}, {kActorRazzek10, 157, -31, -60},
        {kActorSlinko, 220, -21, -90},   {kActorImpostorLindle, 157, -11, -110},
    };
    for (const CloseUpCase& c : cases) {
        // The fractions in position and heading are deliberate: the expected pose uses 100, 60 and
        // 30, so the close-up has to drop them. A Pobbin then gives 30 + 220 = 250 degrees, a
        // Lindle 30 + 157 = 187.
        PlaceEnemy(1, c.type, 100.7f, 60.2f, -15);
        RotateObjectZ(g_Actors[1].objectId, 30.9f);
        MoveCameraToActorCloseUp(1);
        SCOPED_TRACE(c.type);
        ExpectCameraAt(100, 60, (30 + c.addedAngle) % 360, 22, static_cast<float>(c.height),
                       static_cast<float>(c.pitch));
    }
}

TEST_F(CutscenesTest, ReturnToPlayStepsTwoDegreesAndEndsOnZero) {
    PlaceActor(0, kActorSylvet, 100, 60);
    // The sweep starts 220 degrees past her heading: 95 + 220 = 315.
    RotateObjectZ(kHeroineModel, 95);
    std::vector<int> angles;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        angles.push_back(CameraAngleAround(state, 100, 60));
    });
    ReturnCameraToPlay();
    // The odd start angle never meets 0 in steps of 2. The last of the 157 frames shows 315 - 2 *
    // 156 = 3, and the camera is left at that angle.
    ASSERT_EQ(angles.size(), 157u);
    for (size_t i = 0; i < angles.size(); ++i)
        ASSERT_EQ(angles[i], 315 - 2 * static_cast<int>(i)) << i;
    // Distance, height and pitch arrived long before the angle did.
    ExpectCameraAt(100, 60, 3, 30, -51, -60);
}

TEST_F(CutscenesTest, ReturnFromActorSweepsFrom220AndMovesInOnlyNearBehind) {
    PlaceActor(0, kActorSylvet, 100, 60);
    RotateObjectZ(kHeroineModel, 0);
    std::vector<int> angles;
    std::vector<float> heights;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        angles.push_back(CameraAngleAround(state, 100, 60));
        heights.push_back(state.camera.position.z);
    });
    ReturnCameraFromActor(0);
    // 55 steps of 4 degrees; distance, height and pitch move 21 times on the way and 9 more
    // times at angle 0.
    ASSERT_EQ(angles.size(), 64u);
    // Frame i shows 220 - 4 * i until the sweep reaches 0, so frame 54 shows 220 - 216 = 4.
    EXPECT_EQ(angles[0], 220);
    EXPECT_EQ(angles[54], 4);
    EXPECT_EQ(angles[55], 0);
    EXPECT_FLOAT_EQ(heights[20], -21 - 10);  // the first 10 steps down to 180, then no move
    // Frame 44 stands at 220 - 176 = 44 degrees, the last one before the height moves again; frame
    // 45 stands at 40.
    EXPECT_FLOAT_EQ(heights[44], -31);
    EXPECT_FLOAT_EQ(heights[45], -32);  // from angle 40 on it moves again
}

TEST_F(CutscenesTest, ReturnFromActorEndsFromAnAngleOffTheFourDegreeSteps) {
    PlaceActor(0, kActorSylvet, 100, 60);
    // From 1 degree a full step of 4 would pass zero, so this checks that the sweep still ends.
    // The 30 frames equal the 21 + 9 moves that distance, height and pitch need in the full sweep.
    RotateObjectZ(kHeroineModel, 141);  // 141 + 220 = 361: angle 1
    ReturnCameraFromActor(0);
    EXPECT_EQ(backend_.FramesPresented(), 30u);
}

TEST_F(CutscenesTest, EnemyEntryPlaysBeamDropAndFade) {
    // The sound is made long so that it is still playing when the scene has ended, which the last
    // check needs.
    MakeSound(8, 100000);
    ActorRecord& enemy = PlaceEnemy(1, kActorPobbin, 100, 60, -15.5f);
    std::vector<float> heights;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        heights.push_back(state.objects.Find(enemy.objectId)->position.z);
    });
    PlayActorEntry(1);
    // Beam in, drop with bounce, beam out and a closing frame: 80 in all. The drop covers the
    // frames up to index 64.
    ASSERT_EQ(heights.size(), 14u + 51u + 14u + 1u);
    // The scene measures from the whole part of the enemy's height, -15 and not -15.5, and starts
    // the model 100 above it.
    EXPECT_FLOAT_EQ(heights[0], -15 - 100);
    EXPECT_FLOAT_EQ(heights[14], -15 - 40);
    // The fall first goes 4 a frame: from -51 here, eight more frames reach -51 + 32 = -19 at
    // index 23. From index 24 it slows to 0.5 a frame, and six of those lead from -18.5 to -15.5
    // at index 30.
    EXPECT_FLOAT_EQ(heights[15], -15 - 36);
    EXPECT_FLOAT_EQ(heights[23], -15 - 4);
    EXPECT_FLOAT_EQ(heights[24], -15 - 3.5f);
    EXPECT_FLOAT_EQ(heights[30], -15.5f) << "-0.5 ...";
    EXPECT_FLOAT_EQ(heights[31], -15.5f) << "... twice, then the bounce";
    EXPECT_NEAR(heights[36], -16, 1e-4);
    EXPECT_FLOAT_EQ(heights[64], -15);
    EXPECT_FLOAT_EQ(GetObjectPositionZ(enemy.objectId), -15);
    EXPECT_FALSE(IsObjectVisible(427));
    EXPECT_FLOAT_EQ(Object(427).alphaFactor, 0);
    EXPECT_FLOAT_EQ(Object(kShadowModelBase + 1).position.z, kShadowHeight);
    EXPECT_EQ(g_QuickRestart, 0);
    EXPECT_TRUE(SoundPlaying(8));
}

TEST_F(CutscenesTest, ConfirmHeldAtTheStartShowsOneBeamStepAndNoSound) {
    ActorRecord& enemy = PlaceEnemy(1, kActorPobbin, 100, 60, -15);
    // The condition holds from the very first read, so the skip is seen before the drop begins.
    PressConfirmWhen([] { return true; });
    PlayActorEntry(1);
    EXPECT_EQ(g_QuickRestart, 1);
    EXPECT_EQ(backend_.FramesPresented(), 2u) << "the first beam step and the closing frame";
    EXPECT_FLOAT_EQ(GetObjectPositionZ(enemy.objectId), -15);
    EXPECT_FALSE(IsObjectVisible(427));
    EXPECT_EQ(State().sounds.Find(8)->startedAt, 0u) << "sound 8 never started";
}

TEST_F(CutscenesTest, ConfirmDuringTheDropStopsTheSoundAndRestsTheModel) {
    MakeSound(8, 100000);
    ActorRecord& enemy = PlaceEnemy(1, kActorPobbin, 100, 60, -15);
    // Sound 8 serves as the marker for the drop: it starts there, so the press comes after the 14
    // beam frames. One drop frame and the closing frame follow.
    PressConfirmWhen([] { return GetSoundPlaying(8) != 0; });
    PlayActorEntry(1);
    EXPECT_EQ(g_QuickRestart, 1);
    EXPECT_FALSE(SoundPlaying(8));
    EXPECT_FLOAT_EQ(GetObjectPositionZ(enemy.objectId), -15);
    EXPECT_FALSE(IsObjectVisible(427));
    EXPECT_EQ(backend_.FramesPresented(), 14u + 1u + 1u);
}

TEST_F(CutscenesTest, HeroineEntryRisesWithTheEffectsAndSweepsTheCamera) {
    PlaceActor(0, kActorSylvet, 100, 60);
    PositionObject(kHeroineModel, 100, 60, -21.5f);
    RotateObjectZ(kHeroineModel, 0);
    bool effectsShown = false;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        // Both effects have to be visible in the same frame. The flag latches because they are
        // hidden again by the time the scene returns.
        effectsShown =
            effectsShown || (state.objects.Find(429)->visible && state.objects.Find(430)->visible);
    });
    PlayActorEntry(0);
    EXPECT_TRUE(effectsShown);
    EXPECT_FALSE(IsObjectVisible(429));
    EXPECT_FALSE(IsObjectVisible(430));
    // The last 64 frames are the full camera sweep from 220 degrees, the same count as for
    // ReturnCameraFromActor at heading 0.
    EXPECT_EQ(backend_.FramesPresented(), 161u + 1u + 64u);
    EXPECT_NEAR(GetObjectPositionZ(kHeroineModel), -21, 1.0);
}

TEST_F(CutscenesTest, SkippedHeroineEntryLeavesTheFollowCamera) {
    PlaceActor(0, kActorSylvet, 100, 60);
    PositionObject(kHeroineModel, 100, 60, -21.5f);
    RotateObjectZ(kHeroineModel, 0);
    const uint32_t start = backend_.NowMs();
    // Time is read from the backend's own clock, relative to the start, so the press comes at the
    // same point of the scene in each run.
    PressConfirmWhen([&] { return backend_.NowMs() - start > 500; });
    PlayPlayerEntry(0);
    EXPECT_EQ(g_QuickRestart, 1);
    EXPECT_FLOAT_EQ(GetObjectPositionZ(kHeroineModel), -21);
    EXPECT_FALSE(IsObjectVisible(429));
    // A skip must still leave the camera behind her at angle 0, as if the sweep had run. The
    // expected height -51.5 is -21.5 - 30, counted from her height before the scene, although the
    // model itself rests at -21.
    ExpectCameraAt(100, 60, 0, 30, -51.5f, -60);
}

class EnemyVanishTest : public CutscenesTest {
  protected:
    // Sets the heroine facing up with the powered model as her object, so the tests below turn
    // that model and not kHeroineModel. The enemy gets a visible balloon, which the scene has to
    // hide.
    void SetUp() override {
        CutscenesTest::SetUp();
        ActorRecord& heroine = PlaceActor(0, kActorSylvet, 100, 60);
        heroine.direction = kDirUp;
        heroine.objectId = kHeroinePoweredModel;
        PlaceEnemy(2, kActorTasker, 100, 70, -15).balloonKind = kBalloonFlee;
        g_Actors[2].balloonObject = kFleeBalloonBase + kActorTasker;
        ShowObject(g_Actors[2].balloonObject);
        MakeSound(6, 100000);
    }
};

TEST_F(EnemyVanishTest, FacingHerDirectionNoCameraSwing) {
    RotateObjectZ(kHeroinePoweredModel, 0);
    PlayEnemyVanish(2);
    // Her model already has the heading for kDirUp, so no swing frames are added to the two beams,
    // the vanish and the closing frame.
    EXPECT_EQ(backend_.FramesPresented(), 14u + 105u + 14u + 1u);
    const engine::Object& model = Object(g_Actors[2].objectId);
    EXPECT_FLOAT_EQ(model.scale.x, 20);
    EXPECT_FLOAT_EQ(model.scale.y, 110);
    EXPECT_FLOAT_EQ(model.position.z, -15 - 59.5f);
    EXPECT_FALSE(Object(g_Actors[2].balloonObject).visible);
    EXPECT_FALSE(IsObjectVisible(427));
    EXPECT_FLOAT_EQ(Object(427).scale.x, 70);
    EXPECT_FLOAT_EQ(Object(427).scale.y, 400);
    EXPECT_TRUE(SoundPlaying(6));
    EXPECT_EQ(g_Actors[2].active, 1) << "the caller removes it";
}

TEST_F(EnemyVanishTest, TurnInProgressEndsAndTheCameraSwingsBack) {
    RotateObjectZ(kHeroinePoweredModel, 90);  // turning toward heading 0 from 90
    std::vector<int> followAngles;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        followAngles.push_back(CameraAngleAround(state, 100, 60));
    });
    PlayEnemyVanish(2);
    // The 18 extra frames are the swing, which starts after the 133 frames of the vanish. It takes
    // 5 degrees a frame: 85 at index 133, then 17 more steps to 0 at index 150.
    EXPECT_EQ(backend_.FramesPresented(), 14u + 105u + 14u + 18u + 1u);
    EXPECT_EQ(followAngles[133], 85);
    EXPECT_EQ(followAngles[150], 0);
    EXPECT_FLOAT_EQ(GetObjectAngleZ(kHeroinePoweredModel), 0);
    // Target angle, model heading and previous direction must all agree with her direction, or the
    // turn would still count as in progress.
    EXPECT_EQ(g_Actors[0].targetAngle, 0);
    EXPECT_EQ(g_Actors[0].prevDirection, kDirUp);
    EXPECT_EQ(g_Actors[0].direction, kDirUp);
}

TEST_F(EnemyVanishTest, SlowFrameRateKeepsDrawingForOneMoreSecond) {
    RotateObjectZ(kHeroinePoweredModel, 0);
    engine::PinScreenFps(10);
    PlayEnemyVanish(2);
    // At 14 ms a frame one second is about 71 frames, so 60 above the usual 134 is a loose lower
    // bound.
    EXPECT_GT(backend_.FramesPresented(), 134u + 60u);
}

TEST_F(EnemyVanishTest, SlotZeroReturnsAtOnce) {
    // Slot 0 is the heroine, and the call must leave without presenting even one frame.
    PlayEnemyVanish(0);
    EXPECT_EQ(backend_.FramesPresented(), 0u);
}

}  // namespace
