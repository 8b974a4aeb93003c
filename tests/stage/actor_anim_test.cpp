/*
 * Checks which animation requests SetActorAnimation grants and which frames it then plays on the
 * actor's model. A test spawns an actor, forces its current state, makes a request, and reads the
 * state back from g_Actors and the playback from the engine object. The marker range that
 * MakeActor leaves on the model shows whether a request reached the playback at all. Both sides
 * matter, because a refused request has to leave the record and the model as they were.
 */
#include <gtest/gtest.h>

#include "stage/actor_anim.h"
#include "stage/player_state.h"
#include "stage_fixture.h"

namespace {

class ActorAnimTest : public StageFixture {
  protected:
    // An actor in `state`, its model marked with a frame range that no state uses, so that a
    // request that changes no frames can be told from one that does.
    int MakeActor(ActorType type, ActorAnim state) {
        const int slot = SpawnActor(type, 5, 5, 0);
        EXPECT_GE(slot, 0);
        // Written past SetActorAnimation, so a test can start from any state, even one the rules
        // would not let it reach.
        g_Actors[slot].animState = state;
        // Comes after the spawn, which may start frames of its own, as it does for the hurry
        // chaser.
        LoopObjectFrames(g_Actors[slot].objectId, 200, 201);
        return slot;
    }

    static bool FramesUntouched(int id) {
        const engine::Object& o = Object(id);
        return o.play == engine::PlayMode::kLoop && o.playStart == 200 && o.playEnd == 201;
    }

    static void ExpectPlaying(int id, engine::PlayMode mode, float first, float last) {
        const engine::Object& o = Object(id);
        EXPECT_EQ(o.play, mode) << "object " << id;
        EXPECT_FLOAT_EQ(o.playStart, first) << "object " << id;
        EXPECT_FLOAT_EQ(o.playEnd, last) << "object " << id;
    }

    // Both parts are needed: a model stopped in the middle of a movement would pass the first test
    // alone.
    static void ExpectStoppedAtFirstFrame(int id) {
        EXPECT_EQ(Object(id).play, engine::PlayMode::kStopped) << "object " << id;
        EXPECT_FLOAT_EQ(Object(id).frame, 1) << "object " << id;
    }
};

// One request and its expected answer. When granted is false, the state has to stay at from and
// the marker frames have to stay on the model.
struct RefusalCase {
    ActorType type;
    ActorAnim from;
    ActorAnim request;
    bool granted;
};

TEST_F(ActorAnimTest, RefusalsHoldStatesThatMustRunToTheirEnd) {
    // The heroine's transformation, victory and defeat refuse idle and walk, and victory refuses
    // transformation and defeat too. Defeat is not final for her: dig, catch and transformation
    // are granted from it. A trapped enemy refuses idle but may walk, while the hurry chaser may
    // go from trapped to idle and may also be asked to appear.
    const RefusalCase cases[] = {
        // The heroine.
        {kActorSylvet, kAnimTransform, kAnimIdle, false},
        {kActorSylvet, kAnimVictory, kAnimIdle, false},
        {kActorSylvet, kAnimDefeated, kAnimIdle, false},
        {kActorSylvet, kAnimTransform, kAnimWalk, false},
        {kActorSylvet, kAnimVictory, kAnimWalk, false},
        {kActorSylvet, kAnimDefeated, kAnimWalk, false},
        {kActorSylvet, kAnimVictory, kAnimTransform, false},
        {kActorSylvet, kAnimVictory, kAnimDefeated, false},
        {kActorSylvet, kAnimCatch, kAnimIdle, true},
        {kActorSylvet, kAnimDig, kAnimWalk, true},
        {kActorSylvet, kAnimDig, kAnimTransform, true},
        {kActorSylvet, kAnimDefeated, kAnimDig, true},
        {kActorSylvet, kAnimDefeated, kAnimTransform, true},
        {kActorSylvet, kAnimTransform, kAnimVictory, true},
        {kActorSylvet, kAnimDefeated, kAnimCatch, true},
        {kActorSylvet, kAnimIdle, kAnimTrapped, true},
        // Enemies.
        {kActorTasker, kAnimTrapped, kAnimIdle, false},
        {kActorTasker, kAnimDefeated, kAnimIdle, false},
        {kActorTasker, kAnimDefeated, kAnimWalk, false},
        {kActorTasker, kAnimDefeated, kAnimTrapped, false},
        {kActorTasker, kAnimIdle, kAnimAppear, false},
        {kActorTasker, kAnimTrapped, kAnimWalk, true},
        {kActorTasker, kAnimTrapped, kAnimDefeated, true},
        {kActorTasker, kAnimNone, kAnimIdle, true},
        {kActorTasker, kAnimIdle, kAnimDig, true},
        // The hurry chaser.
        {kActorSlinko, kAnimTrapped, kAnimIdle, true},
        {kActorSlinko, kAnimDefeated, kAnimIdle, false},
        {kActorSlinko, kAnimDefeated, kAnimWalk, false},
        {kActorSlinko, kAnimIdle, kAnimAppear, true},
    };
    for (const RefusalCase& c : cases) {
        // Each row starts with an empty table and hidden models. Tasker has a single model, so one
        // left in use by an earlier row would make the next Tasker spawn fail.
        InitActorTable();
        for (int id = 2; id <= 25; ++id)
            HideObject(id);
        const int slot = MakeActor(c.type, c.from);
        SetActorAnimation(slot, c.request);
        EXPECT_EQ(g_Actors[slot].animState, c.granted ? c.request : c.from)
            << "type " << c.type << " from " << c.from << " asking " << c.request;
        // Only refusals are held against the marker; the frames of granted requests are checked in
        // the range tests below.
        if (!c.granted) {
            EXPECT_TRUE(FramesUntouched(g_Actors[slot].objectId)) << "type " << c.type;
        }
    }
}

TEST_F(ActorAnimTest, AskingForTheCurrentStatePlaysNothing) {
    for (ActorAnim state : {kAnimIdle, kAnimWalk, kAnimDig, kAnimCatch}) {
        // The heroine takes slot 0 again at each spawn, so nothing has to be removed between the
        // passes.
        const int slot = MakeActor(kActorSylvet, state);
        SetActorAnimation(slot, state);
        EXPECT_TRUE(FramesUntouched(kHeroineModel)) << state;
    }
}

TEST_F(ActorAnimTest, HeroineFrameRanges) {
    const int slot = MakeActor(kActorSylvet, kAnimNone);
    SetActorAnimation(slot, kAnimWalk);
    ExpectPlaying(kHeroineModel, engine::PlayMode::kLoop, 10, 26);
    SetActorAnimation(slot, kAnimDig);
    ExpectPlaying(kHeroineModel, engine::PlayMode::kOnce, 35, 55);
    SetActorAnimation(slot, kAnimCatch);
    ExpectPlaying(kHeroineModel, engine::PlayMode::kLoop, 95, 110);
    SetActorAnimation(slot, kAnimIdle);
    ExpectStoppedAtFirstFrame(kHeroineModel);
    // Victory comes last because it would refuse the walk and idle requests made above.
    SetActorAnimation(slot, kAnimVictory);
    ExpectPlaying(kHeroineModel, engine::PlayMode::kOnce, 60, 75);
}

TEST_F(ActorAnimTest, TransformationLinesUpBothModels) {
    const int slot = MakeActor(kActorSylvet, kAnimDig);
    ActorRecord& heroine = g_Actors[slot];
    heroine.posX = 101.5f;
    heroine.posY = 60.25f;
    // The models start with different angles and the powered one at the origin, so agreement
    // afterwards has to come from the request. The normal model's 270.8 is cut to 270 and given to
    // both; rounding would give 271.
    RotateObjectZ(kHeroineModel, 270.8f);
    RotateObjectZ(kHeroinePoweredModel, 12);
    PositionObject(kHeroinePoweredModel, 0, 0, 0);
    g_TransformBlink = 7;
    SetActorAnimation(slot, kAnimTransform);
    EXPECT_EQ(heroine.animState, kAnimTransform);
    ExpectStoppedAtFirstFrame(kHeroineModel);
    EXPECT_EQ(g_TransformBlink, 0);
    for (int id : {kHeroineModel, kHeroinePoweredModel}) {
        EXPECT_FLOAT_EQ(Object(id).position.x, 101.5f) << id;
        EXPECT_FLOAT_EQ(Object(id).position.y, 60.25f) << id;
        EXPECT_FLOAT_EQ(Object(id).position.z, -21) << id;
        EXPECT_FLOAT_EQ(GetObjectAngleZ(id), 270) << id;
    }
}

TEST_F(ActorAnimTest, DefeatBlacksOutAndEndsTheParticlesOnlyWhenThere) {
    const int slot = MakeActor(kActorSylvet, kAnimWalk);
    SetObjectEmissive(kHeroineModel, MakeRgb(200, 100, 50));
    SetObjectEmissive(kHeroinePoweredModel, MakeRgb(10, 20, 30));
    CreateParticles(1, 0, 10, 5);
    // Makes sure that the emitter was there, or the check for its removal would prove nothing.
    ASSERT_NE(CheckParticlesExist(1), 0);
    SetActorAnimation(slot, kAnimDefeated);
    EXPECT_EQ(CheckParticlesExist(1), 0);
    EXPECT_EQ(Object(kHeroineModel).emissive, (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(Object(kHeroinePoweredModel).emissive, (std::array<uint8_t, 3>{0, 0, 0}));
    ExpectPlaying(kHeroineModel, engine::PlayMode::kOnce, 80, 89);

    // Without an emitter nothing else is touched.
    engine::GetState().errorCode = 0;
    // Set back by hand, because asking for defeat while already defeated would do nothing. The
    // error code was cleared just before, so an error found below comes from this second request.
    g_Actors[slot].animState = kAnimIdle;
    SetActorAnimation(slot, kAnimDefeated);
    EXPECT_EQ(g_Actors[slot].animState, kAnimDefeated);
    EXPECT_EQ(GetEngineError(), 0);
}

TEST_F(ActorAnimTest, EnemyFrameRanges) {
    const int slot = MakeActor(kActorHemsby, kAnimNone);
    const int id = g_Actors[slot].objectId;
    SetActorAnimation(slot, kAnimWalk);
    ExpectPlaying(id, engine::PlayMode::kLoop, 1, 16);
    SetActorAnimation(slot, kAnimTrapped);
    ExpectPlaying(id, engine::PlayMode::kLoop, 20, 30);
    // Freed from the hole it keeps its trapped frames through stand-still requests.
    SetActorAnimation(slot, kAnimIdle);
    // The idle request was refused, so the state is still trapped. Walk is granted and frees the
    // enemy, after which idle stops the model at frame 1.
    ExpectPlaying(id, engine::PlayMode::kLoop, 20, 30);
    SetActorAnimation(slot, kAnimWalk);
    ExpectPlaying(id, engine::PlayMode::kLoop, 1, 16);
    SetActorAnimation(slot, kAnimIdle);
    ExpectStoppedAtFirstFrame(id);
    // Stands for an enemy caught partly buried; defeat has to take the value back to 0.
    g_Actors[slot].buryScale = 60;
    SetActorAnimation(slot, kAnimDefeated);
    EXPECT_EQ(g_Actors[slot].buryScale, 0);
    // An enemy has no defeat movement of its own here, unlike the heroine, who plays frames 80 to
    // 89.
    ExpectStoppedAtFirstFrame(id);
}

TEST_F(ActorAnimTest, HurryChaserLoopsItsWholeAnimation) {
    const int slot = MakeActor(kActorSlinko, kAnimNone);
    SetActorAnimation(slot, kAnimWalk);
    EXPECT_EQ(Object(12).play, engine::PlayMode::kLoop);
    // Only the start is checked, which tells this loop from the walk range of other enemies,
    // starting at 1.
    EXPECT_FLOAT_EQ(Object(12).playStart, 0);
    SetActorAnimation(slot, kAnimTrapped);
    ExpectPlaying(12, engine::PlayMode::kLoop, 20, 30);
    // Granted from trapped, unlike for other enemies, and it goes back to the loop from frame 0
    // instead of stopping.
    SetActorAnimation(slot, kAnimIdle);
    EXPECT_EQ(g_Actors[slot].animState, kAnimIdle);
    EXPECT_FLOAT_EQ(Object(12).playStart, 0);
}

TEST_F(ActorAnimTest, OutOfRangeSlotsAreIgnored) {
    SetActorAnimation(-1, kAnimWalk);
    // kActorSlots is the first index past the table, so this and -1 are the nearest wrong values
    // on each side.
    SetActorAnimation(kActorSlots, kAnimWalk);
    for (const ActorRecord& actor : g_Actors)
        EXPECT_EQ(actor.animState, kAnimIdle);
}

}  // namespace
