/*
 * Runs the heroine's change between her two models in both directions and checks the blink, the
 * particle emitter and a catch made midway. The powered flag at the start decides the direction: 0
 * leads to the powered model, 1 back to the normal one. StartTransformation sets the animation and
 * restarts g_PowerTimer, and the frames run afterwards carry the change on.
 */
#include <gtest/gtest.h>

#include <string>

#include "stage/actor_anim.h"
#include "stage/collisions.h"
#include "stage/enemy_modes.h"
#include "stage/transform_particles.h"
#include "stageplay/play_fixture.h"

namespace {

class TransformTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_ParticleSettings = GetDefaultParticleSettings();
        ASSERT_EQ(SpawnActor(kActorSylvet, 5, 5, 0), 0);
    }
    static ActorRecord& heroine() { return g_Actors[0]; }
    // What the power-up pickup and the end of the power do.
    static void StartTransformation() {
        // The emitter already exists when this method returns, and the 1500 and 3000 ms that the
        // tests wait for count from here.
        SetActorAnimation(0, kAnimTransform);
        g_PowerTimer.Clear();
        g_PowerTimer.Reset();
    }
    static const engine::Emitter* Emitter() { return engine::GetState().emitters.Find(1); }
};

TEST_F(TransformTest, TheBlinkRunsBackToTheNormalModelWhenThePowerEnds) {
    // No pickup is played, so the flag, the object id and the visible model are made to agree by
    // hand.
    heroine().powered = 1;
    heroine().objectId = kHeroinePoweredModel;
    ShowObject(kHeroinePoweredModel);
    HideObject(kHeroineModel);
    const int enemy = SpawnActor(kActorTasker, 9, 9, 0);
    g_Actors[enemy].aiMode = kAiFlee;
    StartTransformation();
    RunUntil([] { return heroine().animState != kAnimTransform; }, 300);
    EXPECT_EQ(heroine().powered, 0);
    EXPECT_EQ(heroine().objectId, kHeroineModel);
    EXPECT_EQ(heroine().animState, kAnimIdle);
    EXPECT_TRUE(IsObjectVisible(kHeroineModel));
    EXPECT_FALSE(IsObjectVisible(kHeroinePoweredModel));
    EXPECT_GE(g_PowerTimer.GetElapsed(), 1500u);
    // Becoming normal scares nobody.
    EXPECT_EQ(g_Actors[enemy].aiMode, kAiFlee);
}

TEST_F(TransformTest, TheModelsAlternateEveryFiveFrames) {
    StartTransformation();
    std::string shown;
    for (int i = 0; i < 20; ++i) {
        RunFrame();
        shown += IsObjectVisible(kHeroinePoweredModel) ? 'P' : 'N';
    }
    // Starting unpowered, the blink shows the other model first; after 20 frames it is still
    // running, so powered has not changed.
    EXPECT_EQ(shown, "PPPPPNNNNNPPPPPNNNNN");
    EXPECT_EQ(heroine().powered, 0);
}

TEST_F(TransformTest, TheEmitterStopsEmittingAtOneAndAHalfSecondsAndGoesAfterThree) {
    StartTransformation();
    ASSERT_NE(Emitter(), nullptr);
    ASSERT_TRUE(Emitter()->exists);
    const int emissions = g_ParticleSettings.emissions;
    RunFrame();
    EXPECT_EQ(Emitter()->emissions, emissions);
    EXPECT_EQ(g_ParticleSpin, 2);  // 2.5 degrees a frame, cut to whole degrees
    EXPECT_FLOAT_EQ(Emitter()->position.z, -7.0f);
    RunUntil([] { return g_PowerTimer.GetElapsed() >= 1500; }, 300);
    // RunUntil checks its condition before a frame, so the actor loop may not have seen the new
    // time yet; one more frame lets it act.
    RunFrame();
    EXPECT_EQ(Emitter()->emissions, 0);
    EXPECT_EQ(Emitter()->life, 0);
    RunUntil([] { return g_PowerTimer.GetElapsed() > 3000; }, 300);
    RunFrame();
    EXPECT_EQ(CheckParticlesExist(1), 0);
}

TEST_F(TransformTest, AnEnemyCaughtDuringTheTransformationBackIsRemoved) {
    heroine().powered = 1;
    heroine().objectId = kHeroinePoweredModel;
    StartTransformation();
    const int enemy = SpawnActor(kActorTasker, 5, 5, 0);
    // This is 9 units from her, close enough to touch; powered is still 1 during the change back,
    // so the touch removes the enemy.
    g_Actors[enemy].posY = 109;
    // The blink has the normal model in view at the moment of the catch.
    HideObject(kHeroinePoweredModel);
    ShowObject(kHeroineModel);
    ResolveActorCollisions(enemy);
    EXPECT_EQ(g_Actors[enemy].active, 0);
    EXPECT_EQ(heroine().hitPoints, 1);
    EXPECT_TRUE(IsObjectVisible(kHeroinePoweredModel)) << "she goes on, visibly, as her model";
    EXPECT_FALSE(IsObjectVisible(kHeroineModel));
}

}  // namespace
