/*
 * Checks object playback, instancing and primitive sizes through the engine's public calls,
 * reading its state directly where no getter is used. Each test starts with box 10, whose model is
 * given 30 frames by hand. Playback moves only when a frame is run, by Sync or RenderFrame.
 */
#include "engine_fixture.h"

namespace {

class ObjectsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeObjectBox(10, 1, 1, 1);
        // Without a frame count of its own choosing, the whole-object loop below would have no
        // known end to check.
        State().objects.Find(10)->model->frameCount = 30;
    }
};

TEST_F(ObjectsTest, PlayedRangesStopAtTheirLastFrame) {
    SetObjectSpeed(10, 50);
    PlayObjectFrames(10, 10, 12);
    for (int i = 0; i < 3; ++i)
        Sync();
    // Speed 50 moves half a frame per Sync: 10 + 3 * 0.5 = 11.5. Five more would reach 14, so the
    // end must clamp to 12.
    EXPECT_FLOAT_EQ(GetObjectFrame(10), 11.5f);
    EXPECT_EQ(IsObjectPlaying(10), 1);
    for (int i = 0; i < 5; ++i)
        Sync();
    EXPECT_FLOAT_EQ(GetObjectFrame(10), 12.0f);
    EXPECT_EQ(IsObjectPlaying(10), 0);
}

TEST_F(ObjectsTest, LoopedRangesWrapAndStopKeepsTheFrame) {
    LoopObjectFrames(10, 1, 3);
    for (int i = 0; i < 3; ++i)
        Sync();
    EXPECT_FLOAT_EQ(GetObjectFrame(10), 2.0f) << "1, 2, 3, then past 3 back to 2";
    StopObject(10);
    Sync();
    EXPECT_FLOAT_EQ(GetObjectFrame(10), 2.0f);
    SetObjectFrame(10, 1);
    EXPECT_FLOAT_EQ(GetObjectFrame(10), 1.0f);
    LoopObject(10);
    // LoopObject takes its end from the model's frame count, replacing the earlier range's 3.
    EXPECT_FLOAT_EQ(State().objects.Find(10)->playEnd, 30.0f);
}

TEST_F(ObjectsTest, RenderFrameAdvancesAnimationsToo) {
    LoopObjectFrames(10, 0, 20);
    RenderFrame();
    EXPECT_FLOAT_EQ(GetObjectFrame(10), 1.0f);
}

TEST_F(ObjectsTest, InstancesShareTheModelButNotThePlacement) {
    TextureObject(10, 80);
    InstanceObject(11, 10);
    PositionObject(11, 5, 6, 7);
    EXPECT_EQ(State().objects.Find(11)->model, State().objects.Find(10)->model);
    EXPECT_EQ(State().objects.Find(11)->textureImage, 80);
    EXPECT_FLOAT_EQ(GetObjectPositionX(10), 0.0f);
    EXPECT_FLOAT_EQ(GetObjectPositionZ(11), 7.0f);
}

TEST_F(ObjectsTest, PrimitivesHaveTheirSizes) {
    MakeObjectSphere(20, 700);
    MakeObjectPlane(21, 8, 8);
    MakeObjectCylinder(22, 20);
    auto extent = [&](int id) {
        // Largest absolute coordinate, which is half the size for a mesh centred on the origin:
        // 700 gives 350.
        float most = 0;
        for (float v : State().objects.Find(id)->model->meshes[0].positions)
            most = std::max(most, std::abs(v));
        return most;
    };
    EXPECT_NEAR(extent(20), 350.0f, 1e-3);
    EXPECT_NEAR(extent(21), 4.0f, 1e-6);
    EXPECT_NEAR(extent(22), 10.0f, 1e-4);
}

}  // namespace
