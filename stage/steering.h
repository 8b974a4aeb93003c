// Enemy steering: each operation sets the balloon and the target heading of an enemy standing on
// a cell centre; the choosers score or draw one of the headings 0, 90, 180, 270.
#pragma once

// Score of a closed way in a chase (its negation in a flee).
inline constexpr float kClosedWayScore = 10000.0f;

void SteerStraightOrWander(int slot);
void SteerStraightOrWanderAlt(int slot);
void SteerWander(int slot);
void SteerWanderAvoidHoles(int slot);
void SteerTurnLeftFirst(int slot);
void SteerTurnRightFirst(int slot);
void SteerTowardLeader(int slot);
void SteerTowardLeaderUnlessNearPlayer(int slot);
void SteerChasePlayer(int slot);
void SteerFleePlayer(int slot);

// The heading whose look-ahead point lies nearest the target actor (farthest when fleeing).
int ChooseHeading(int slot, int targetSlot, bool flee, int lookAhead);
// ChooseHeading with the heroine as target.
int ChooseHeadingRelativeToPlayer(int slot, bool flee, int lookAhead);
// A random open neighbour, turning back only when nothing else is left.
int ChooseWanderHeading(int slot);
// The same, keeping out of the heroine's cell while another way is open.
int ChooseWanderHeadingAvoidPlayer(int slot);
// The same, never into a hole while another way is open.
int ChooseWanderHeadingAvoidHoles(int slot);
