/*
 * Checks how steps, animation speeds and object speeds are adjusted to the screen rate, and where
 * the camera stands behind an actor. Each rate case pins a rate and then calls the scaling
 * function, so the pin has to come first. The camera cases place an actor, ask for the follow and
 * read the result back from the engine state. The fixture pins 60 fps again before each test, so
 * no rate carries over.
 */
#include <gtest/gtest.h>

#include "stage/frame_rate.h"
#include "stage_fixture.h"

namespace {

class FrameRateTest : public StageFixture {};

struct StepCase {
    int fps;
    float step;
    float moved;
};

TEST_F(FrameRateTest, StepsHoldTheRateToThirtyToSixtyAndKeepWholeTenths) {
    const StepCase cases[] = {
        {0, 1.0f, 1.0f},                     // before the first measurement: as at 60
        {60, 1.0f, 1.0f}, {20, 1.0f, 2.0f},  // 20 counts as 30: doubled, not tripled
        {30, 0.5f, 1.0f}, {75, 1.0f, 1.0f},  // above 60 counts as 60
        {45, 0.4f, 0.5f},                    // 5.33 tenths cut to 5
        {60, 0.7f, 0.6f},                    // the float nearest 0.7 lies below it
        {60, 0.9f, 0.8f}, {60, 0.5f, 0.5f}, {60, 0.35f, 0.3f},
        {40, 0.3f, 0.4f}, {60, 2.0f, 2.0f}, {60, 0.0f, 0.0f},
    };
    for (const StepCase& c : cases) {
        engine::PinScreenFps(c.fps);
        EXPECT_FLOAT_EQ(ScaleStepToFrameRate(c.step), c.moved) << c.fps << " fps, step " << c.step;
    }
}

struct AnimCase {
    int fps;
    float speed;
    int scaled;
};

// The speed is multiplied by 60 / rate, with the rate raised to at least 30, then cut to an
// integer and capped: 40 at 45 fps gives 53.33, so 53, and 80 at 30 fps gives 160, so 100.
TEST_F(FrameRateTest, AnimationSpeedsHaveNoUpperRateBoundAndCapAtHundred) {
    const AnimCase cases[] = {
        {0, 40, 40},   {60, 40, 40},  {20, 40, 80}, {30, 40, 80}, {75, 40, 32},
        {30, 80, 100}, {120, 40, 20}, {45, 40, 53}, {31, 40, 77}, {60, 150, 100},
    };
    for (const AnimCase& c : cases) {
        engine::PinScreenFps(c.fps);
        EXPECT_EQ(ScaleByFrameRate(c.speed), c.scaled) << c.fps << " fps, speed " << c.speed;
    }
}

TEST_F(FrameRateTest, ObjectSpeedIsSetScaled) {
    engine::PinScreenFps(75);
    SetObjectSpeedScaled(4, 40);
    EXPECT_FLOAT_EQ(Object(4).speed, 32);
    engine::PinScreenFps(20);
    // Scaling starts from the speed passed in, not from the one the object has: 40 at 20 fps,
    // counted as 30, gives 80, where doubling the present 32 would give 64.
    SetObjectSpeedScaled(4, 40);
    EXPECT_FLOAT_EQ(Object(4).speed, 80);
}

struct CameraCase {
    int heading;
    float cameraX;
    float cameraY;
};

TEST_F(FrameRateTest, CameraStandsThirtyUnitsBehindTheHeading) {
    ActorRecord& heroine = PlaceActor(0, kActorSylvet, 100.7f, 200.2f);
    // The actor's position is cut to (100, 200) before the 30 units are applied. Heading 90 faces
    // toward smaller x, so the camera stands at x 100 + 30 = 130.
    const CameraCase cases[] = {
        {0, 100, 170},
        {90, 130, 200},
        {180, 100, 230},
        {270, 70, 200},
    };
    for (const CameraCase& c : cases) {
        FollowActorWithCameraAt(0, c.heading);
        const engine::Camera& camera = engine::GetState().camera;
        EXPECT_NEAR(camera.position.x, c.cameraX, 1e-3) << c.heading;
        EXPECT_NEAR(camera.position.y, c.cameraY, 1e-3) << c.heading;
        EXPECT_FLOAT_EQ(camera.position.z, -51.5f) << c.heading;
        EXPECT_FLOAT_EQ(camera.angle.x, -60) << c.heading;
        EXPECT_FLOAT_EQ(camera.angle.y, 0) << c.heading;
        // Turned toward the actor, that is along the heading.
        EXPECT_NEAR(camera.angle.z, static_cast<float>(c.heading), 1e-2) << c.heading;
    }
    // Whole units: 0.9 further along x does not move the camera until it crosses a unit.
    heroine.posX = 100.99f;
    FollowActorWithCameraAt(0, 0);
    EXPECT_NEAR(engine::GetState().camera.position.x, 100, 1e-3);
    heroine.posX = 101.0f;
    FollowActorWithCameraAt(0, 0);
    EXPECT_NEAR(engine::GetState().camera.position.x, 101, 1e-3);
}

TEST_F(FrameRateTest, CameraFollowsTheHeadingTheModelShows) {
    PlaceActor(0, kActorSylvet, 40, 40);
    // The model's angle is cut to whole degrees, so 90.9 counts as 90 and the camera stands
    // exactly beside her at x 40 + 30 = 70.
    RotateObjectZ(kHeroineModel, 90.9f);
    FollowActorWithCamera(0);
    const engine::Camera& camera = engine::GetState().camera;
    EXPECT_NEAR(camera.position.x, 70, 1e-3);
    EXPECT_NEAR(camera.position.y, 40, 1e-3);
    EXPECT_NEAR(camera.angle.z, 90, 1e-2);
}

}  // namespace
