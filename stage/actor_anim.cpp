/*
 * Changes an actor's animation on request and guards the states that must not be interrupted.
 * SetActorAnimation drops a repeated request, then passes the rest to the heroine's rules or the
 * enemies' rules by actor type. Those rules look at the old state, start the frames and side
 * effects, and report whether the request was granted. Only a granted request is stored, so the
 * state and the visible animation change together.
 */
#include "stage/actor_anim.h"

#include "engine/engine.h"
#include "stage/actors.h"
#include "stage/player_state.h"
#include "stage/transform_particles.h"

namespace {

constexpr int kTransformSound = 5;
constexpr int kTransformEmitter = 1;

void StopAtFirstFrame(int id) {
    StopObject(id);
    SetObjectFrame(id, 1);
}

// States that an idle or walk request for the heroine cannot end. Other requests, such as dig or
// catch, do not consult this.
bool IsHeldState(ActorAnim state) {
    return state == kAnimTransform || state == kAnimVictory || state == kAnimDefeated;
}

// Both of the heroine's models take the current model's place and heading, so that the
// transformation can show them by turns.
void StartHeroineTransform(ActorRecord& heroine) {
    StartTransformEffect();
    StopAtFirstFrame(heroine.objectId);
    // Both models are placed below from the record's position, so either can be shown without a
    // jump.
    g_TransformBlink = 0;
    PositionObject(kHeroineModel, heroine.posX, heroine.posY, heroine.posZ);
    PositionObject(kHeroinePoweredModel, heroine.posX, heroine.posY, heroine.posZ);
    // The heading is cut to whole degrees and read once from the current model, so both models
    // turn to the same value.
    const float heading = static_cast<float>(static_cast<int>(GetObjectAngleZ(heroine.objectId)));
    RotateObjectZ(kHeroineModel, heading);
    RotateObjectZ(kHeroinePoweredModel, heading);
    PlaySound(kTransformSound);
}

void StartHeroineDefeat(ActorRecord& heroine) {
    SetObjectEmissive(kHeroineModel, MakeRgb(0, 0, 0));
    SetObjectEmissive(kHeroinePoweredModel, MakeRgb(0, 0, 0));
    // Defeat can come with no transformation under way, so the emitter may not exist.
    if (CheckParticlesExist(kTransformEmitter) != 0) DeleteParticles(kTransformEmitter);
    PlayObjectFrames(heroine.objectId, 80, 89);
}

// Returns false when the request is refused.
bool ApplyHeroineAnimation(ActorRecord& heroine, ActorAnim anim) {
    const int id = heroine.objectId;
    // Victory is accepted from every other state, while transformation and defeat are refused only
    // during victory.
    switch (anim) {
        case kAnimIdle:
            if (IsHeldState(heroine.animState)) return false;
            StopAtFirstFrame(id);
            return true;
        case kAnimWalk:
            if (IsHeldState(heroine.animState)) return false;
            LoopObjectFrames(id, 10, 26);
            return true;
        case kAnimDig:
            PlayObjectFrames(id, 35, 55);
            return true;
        case kAnimTransform:
            if (heroine.animState == kAnimVictory) return false;
            StartHeroineTransform(heroine);
            return true;
        case kAnimDefeated:
            if (heroine.animState == kAnimVictory) return false;
            StartHeroineDefeat(heroine);
            return true;
        case kAnimVictory:
            PlayObjectFrames(id, 60, 75);
            return true;
        case kAnimCatch:
            LoopObjectFrames(id, 95, 110);
            return true;
        default:
            // A state without a case is granted: it is stored but no frames change.
            return true;
    }
}

// The hurry chaser's model has no standing pose: it loops its whole animation for both standing
// and walking.
bool ApplyEnemyAnimation(ActorRecord& enemy, ActorAnim anim) {
    const int id = enemy.objectId;
    const bool isChaser = enemy.type == kActorSlinko;
    switch (anim) {
        case kAnimIdle:
            if (enemy.animState == kAnimDefeated) return false;
            // The chaser takes this branch before the trapped test, so being trapped does not hold
            // it back from idling.
            if (isChaser) {
                LoopObject(id);
            } else {
                // A trapped enemy refuses idle but accepts walk, so a walk request is what ends
                // the trapped state.
                if (enemy.animState == kAnimTrapped) return false;
                StopAtFirstFrame(id);
            }
            return true;
        case kAnimWalk:
            if (enemy.animState == kAnimDefeated) return false;
            if (isChaser) {
                LoopObject(id);
            } else {
                LoopObjectFrames(id, 1, 16);
            }
            return true;
        case kAnimDefeated:
            // Burial plays no frames; it restarts the scale counter from 0. After this, idle, walk
            // and trapped requests are refused.
            enemy.buryScale = 0;
            return true;
        case kAnimTrapped:
            if (enemy.animState == kAnimDefeated) return false;
            LoopObjectFrames(id, 20, 30);
            return true;
        case kAnimAppear:
            if (!isChaser) return false;
            PlayObjectFrames(id, 1, 30);
            return true;
        default:
            return true;
    }
}

}  // namespace

void SetActorAnimation(int slot, ActorAnim anim) {
    if (slot < 0 || slot >= kActorSlots) return;
    ActorRecord& actor = g_Actors[slot];
    // Callers may repeat a request without restarting its frames. To force a restart, set
    // animState to kAnimNone first, as SpawnActor does.
    if (anim == actor.animState) return;
    const bool granted = actor.type == kActorSylvet ? ApplyHeroineAnimation(actor, anim)
                                                    : ApplyEnemyAnimation(actor, anim);
    if (granted) actor.animState = anim;
}
