// Actor animation states and the one operation that changes them.
#pragma once

#include <cstdint>

enum ActorAnim : int32_t {
    kAnimNone = -1,  // no state: the next request always acts
    kAnimIdle = 0,
    kAnimWalk = 1,
    kAnimDig = 2,        // the heroine digs or fills
    kAnimTransform = 4,  // the heroine transforms, into the powered form or back
    kAnimDefeated = 5,   // the heroine dies; an enemy is buried
    kAnimTrapped = 6,    // an enemy is caught in a hole
    kAnimAppear = 7,     // the hurry chaser appears
    kAnimVictory = 8,    // the heroine's stage-clear pose
    kAnimCatch = 9,      // the powered heroine catches an enemy
};

// Plays the frames of `anim` on the actor's current model and stores the state, unless the actor
// already has it or its current state must run to its end. Starting the heroine's transformation
// also starts its particle effect; her defeat ends it.
void SetActorAnimation(int slot, ActorAnim anim);
