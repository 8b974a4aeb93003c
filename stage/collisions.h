// What happens to an actor at the end of its turn: items taken, the heroine killed or the enemy
// caught, enemies falling into holes and climbing out; and the stage's cleared test.
#pragma once

#include <cstdint>

#include "stage/actors.h"

// Contact radius around the heroine, and the larger one while she is powered.
inline constexpr float kContactRadius = 5.0f;
inline constexpr float kPoweredContactRadius = 10.0f;
// Reach of a hole's centre.
inline constexpr float kHoleReach = 5.0f;

// Settles the contacts of the actor in `slot` (1 to 24); slot 0 returns at once, since the
// heroine's contacts are settled on the other actors' turns.
void ResolveActorCollisions(int slot);
// 1 when every counted enemy is gone and the heroine is not digging.
uint8_t IsStageCleared();
// 0 for every type: no type is left out of the contacts.
uint8_t IsIgnoredType(ActorType type);
// Milliseconds a trapped enemy of `type` takes to climb out of a hole it fell into at `depth`.
uint32_t GetEscapeTimeMs(ActorType type, int depth);
