// How an enemy behaves: its decision mode, the balloon over it and its turn preference. Held in
// the actor record; the enemy decisions change them.
#pragma once

#include <cstdint>

enum EnemyAiMode : int32_t {
    kAiWait = 0,    // waiting
    kAiNormal = 1,  // the type's own steering
    kAiAlert = 2,   // chases the heroine under the alert balloon for at least 3 s
    kAiFlee = 3,    // flees the powered heroine under the flee balloon
    kAiChase = 4,   // chases the heroine while its group's condition holds
};

enum BalloonKind : int32_t {
    kBalloonNone = 0,
    kBalloonAlert = 1,  // object 368 + the enemy's type
    kBalloonFlee = 2,   // object 393 + the enemy's type
};

enum TurnPreference : int32_t {
    kTurnStraight = 0,
    kTurnLeftFirst = 1,
    kTurnRightFirst = 2,
};
