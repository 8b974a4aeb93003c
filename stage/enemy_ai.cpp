/*
 * Decides, for one enemy per call, where it heads and whether it walks. DecideEnemyMove lets an
 * enemy between cell centres walk on and normally chooses once per cell: cells with one or two
 * open neighbours use ChooseCorridorHeading, wider ones go through SteerAtJunction, which looks at
 * the mode and then at the type's group. Steering writes targetAngle, and UpdateDirections must
 * follow to turn it into a direction. Alert and flee run out only at junctions, so an enemy in a
 * long corridor keeps its mode until it reaches one. Outside callers change behaviour through
 * ScareAllEnemies and AlertEnemy.
 */
#include "stage/enemy_ai.h"

#include "engine/engine.h"
#include "shell/random.h"
#include "stage/actors.h"
#include "stage/player_state.h"
#include "stage/stage_step.h"
#include "stage/steering.h"

namespace {

// The behaviour groups of the enemy types.
enum class EnemyGroup { kNone, kA, kB, kC, kD, kE, kF, kG };

constexpr int kChaserAppearFrame = 30;
constexpr int kChaserRiseIntervalMs = 15000;
constexpr float kChaserSpeedStep = 0.1f;
constexpr double kChaserTopSpeed = 1.1;

// A type that is not listed falls into kNone and keeps its heading at junctions, so a new enemy
// type needs an entry here to steer itself.
EnemyGroup GetEnemyGroup(ActorType type) {
    switch (type) {
        case kActorPobbin:
        case kActorBrakko:
        case kActorImpostorPobbin:
            return EnemyGroup::kA;
        case kActorTasker:
        case kActorImpostorTasker:
            return EnemyGroup::kB;
        case kActorLindle:
        case kActorQuimby:
        case kActorImpostorLindle:
            return EnemyGroup::kC;
        case kActorRazzek:
        case kActorRazzek2:
        case kActorRazzek3:
        case kActorRazzek4:
        case kActorRazzek5:
        case kActorRazzek6:
        case kActorRazzek7:
        case kActorRazzek8:
        case kActorRazzek9:
        case kActorRazzek10:
            return EnemyGroup::kD;
        case kActorSlinko:
            return EnemyGroup::kE;
        case kActorWozzel:
        case kActorNuffle:
        case kActorImpostorWozzel:
            return EnemyGroup::kF;
        case kActorHemsby:
        case kActorFennic:
        case kActorImpostorHemsby:
            return EnemyGroup::kG;
        default:
            return EnemyGroup::kNone;
    }
}

bool IsEnemySlot(int slot) {
    return slot > 0 && slot < kActorSlots;
}

// Call once per decision, after targetAngle is set. A second call would copy the new direction
// into prevDirection and lose the record of the turn.
void UpdateDirections(ActorRecord& enemy) {
    enemy.prevDirection = enemy.direction;
    enemy.direction = ConvertAngleToDirection(enemy.targetAngle);
}

// kDirNone stands for the actor's own direction. The resulting cell is not checked against the
// grid; the callers here only compare it and do not index the maze with it.
void GetCellAhead(int slot, Direction dir, int& col, int& row) {
    const ActorRecord& actor = g_Actors[slot];
    if (dir == kDirNone) dir = actor.direction;
    col = GetNearestCell(actor.posX);
    row = GetNearestCell(actor.posY);
    StepCell(dir, col, row);
}

// While the heroine cannot be touched, or is gone, every enemy heads away from her.
void SteerAwayFromAbsentHeroine(int slot) {
    ActorRecord& enemy = g_Actors[slot];
    enemy.targetAngle = ChooseHeadingRelativeToPlayer(slot, true, 1);
    // The heading away may run into a wall, in which case wandering takes its place.
    if (!CanActorMove(slot, ConvertAngleToDirection(enemy.targetAngle)))
        enemy.targetAngle = ChooseWanderHeading(slot);
}

// Flee comes first and overrides the type's habits. Three types avoid the heroine in corridors
// unless alerted, and group F keeps clear of holes only in kAiNormal; the rest wander, even while
// chasing.
int ChooseCorridorHeading(int slot) {
    const ActorRecord& enemy = g_Actors[slot];
    if (enemy.aiMode == kAiFlee) return ChooseWanderHeadingAvoidPlayer(slot);
    switch (enemy.type) {
        case kActorTasker:
        case kActorFennic:
        case kActorImpostorTasker:
            return enemy.aiMode == kAiAlert ? ChooseWanderHeading(slot)
                                            : ChooseWanderHeadingAvoidPlayer(slot);
        default:
            break;
    }
    if (GetEnemyGroup(enemy.type) == EnemyGroup::kF && enemy.aiMode == kAiNormal)
        return ChooseWanderHeadingAvoidHoles(slot);
    return ChooseWanderHeading(slot);
}

// Steers before testing the timer, so the junction at which the alert runs out is still taken as a
// chase.
void RunAlertStep(int slot) {
    SteerChasePlayer(slot);
    if (g_Actors[slot].aiModeTimer.GetElapsed() >= kAlertMs) SetEnemyAiMode(slot, kAiNormal);
}

// Fleeing ends when the heroine loses her power, and leads to alert rather than straight to
// normal. The mode change restarts the timer, so a full kAlertMs of chasing follows.
void RunFleeStep(int slot) {
    SteerFleePlayer(slot);
    if (g_Actors[0].powered == 0) SetEnemyAiMode(slot, kAiAlert);
}

float GetDistanceToHeroine(int rx, int ry) {
    const ActorRecord& heroine = g_Actors[0];
    return GetManhattanDistance(static_cast<float>(rx), static_cast<float>(ry), heroine.posX,
                                heroine.posY);
}

// Outside the half-plane that the heroine faces, as the enemies see her facing.
bool IsBehindHeroine(int rx, int ry) {
    const ActorRecord& heroine = g_Actors[0];
    const int a = static_cast<int>(GetAngleToPoint(heroine.posX, heroine.posY,
                                                   static_cast<float>(rx), static_cast<float>(ry)));
    // Exactly 90 degrees still counts as in front. With her facing at 0, an enemy at 90 is seen
    // and one at 180 is behind her.
    return GetAngleDifference(g_PlayerFacing, a) > 90;
}

void SteerByTurnPreference(int slot) {
    switch (g_Actors[slot].turnPreference) {
        case kTurnStraight:
            SteerStraightOrWander(slot);
            break;
        case kTurnLeftFirst:
            SteerTurnLeftFirst(slot);
            break;
        case kTurnRightFirst:
            SteerTurnRightFirst(slot);
            break;
        default:
            break;
    }
}

void RunHurryChase(int slot) {
    ActorRecord& chaser = g_Actors[slot];
    // Tries the first choice of heading toward the heroine, then the second if a wall blocks it,
    // and wanders when both are blocked.
    int h = ChooseHeadingRelativeToPlayer(slot, false, 1);
    if (!CanActorMove(slot, ConvertAngleToDirection(h))) {
        const int h2 = ChooseHeadingRelativeToPlayer(slot, false, 2);
        h = CanActorMove(slot, ConvertAngleToDirection(h2)) ? h2 : ChooseWanderHeading(slot);
    }
    chaser.targetAngle = h;
    const int now = GetTimer();
    // The limit is tested before the step is added, so a speed of 1.05 still rises to 1.15 and
    // then stays. This runs only at junctions, so a rise that falls due in a corridor waits for
    // the next one, and the 15 seconds count from there.
    if (now - chaser.speedUpStamp >= kChaserRiseIntervalMs && chaser.speed < kChaserTopSpeed) {
        chaser.speed += kChaserSpeedStep;
        chaser.speedUpStamp = now;
    }
}

// A waiting enemy may wake only in the first of every three seconds of its mode timer, with one
// chance in 100 per decision; the mode is stored directly so that the timer keeps running.
void RunWakeUpCheck(int slot) {
    ActorRecord& enemy = g_Actors[slot];
    const uint32_t r = GetRandom(99);
    // Whole seconds are compared: at 3400 ms the remainder is 0 and waking is possible, at 4400 ms
    // it is 1 and it is not.
    if ((enemy.aiModeTimer.GetElapsed() / 1000) % 3 == 0 && r == 0) {
        enemy.aiMode = kAiNormal;
        RotateObjectZ(enemy.objectId, static_cast<float>(enemy.targetAngle));
    }
}

void SteerGroupA(int slot, int rx, int ry) {
    ActorRecord& enemy = g_Actors[slot];
    // Sight is given in cells and the distance in world units, hence the factor. The limit itself
    // counts as seen in both cases below, so an enemy standing on it does not flip between modes.
    const float sight = static_cast<float>(enemy.sightCells * kCellSize);
    switch (enemy.aiMode) {
        case kAiNormal:
            SteerWander(slot);
            if (GetDistanceToHeroine(rx, ry) <= sight) SetEnemyAiMode(slot, kAiChase);
            break;
        case kAiChase:
            SteerChasePlayer(slot);
            if (GetDistanceToHeroine(rx, ry) > sight) SetEnemyAiMode(slot, kAiNormal);
            break;
        default:
            break;
    }
}

void SteerGroupC(int slot, int rx, int ry) {
    switch (g_Actors[slot].aiMode) {
        case kAiNormal:
            SteerTowardLeader(slot);
            // The switch comes after the steering and takes effect at the next junction: these
            // enemies follow the leader while she faces them and chase once they are behind her.
            if (IsBehindHeroine(rx, ry)) SetEnemyAiMode(slot, kAiChase);
            break;
        case kAiChase:
            SteerChasePlayer(slot);
            if (!IsBehindHeroine(rx, ry)) SetEnemyAiMode(slot, kAiNormal);
            break;
        default:
            break;
    }
}

// The type's own steering in kAiNormal (and the chase of groups A and C); alert and flee are
// alike for every group but E.
void SteerOwnWay(int slot, EnemyGroup group, int rx, int ry) {
    ActorRecord& enemy = g_Actors[slot];
    switch (group) {
        case EnemyGroup::kA:
            SteerGroupA(slot, rx, ry);
            break;
        case EnemyGroup::kB:
            if (enemy.aiMode == kAiNormal) SteerTowardLeaderUnlessNearPlayer(slot);
            break;
        case EnemyGroup::kC:
            SteerGroupC(slot, rx, ry);
            break;
        case EnemyGroup::kD:
            if (enemy.aiMode == kAiNormal) SteerByTurnPreference(slot);
            break;
        case EnemyGroup::kF:
            if (enemy.aiMode == kAiNormal) {
                SteerWanderAvoidHoles(slot);
                // Stored directly so that the mode timer, which sets the waking window, is not
                // restarted. The enemy still walks off on the heading just chosen, and the wait is
                // acted on at a later junction.
                enemy.aiMode = kAiWait;
            }
            break;
        case EnemyGroup::kG:
            if (enemy.aiMode == kAiNormal) SteerStraightOrWanderAlt(slot);
            break;
        default:
            break;
    }
}

// Returns false when the enemy stands this frame (a waiting group-F enemy).
bool SteerAtJunction(int slot, int rx, int ry) {
    ActorRecord& enemy = g_Actors[slot];
    const EnemyGroup group = GetEnemyGroup(enemy.type);
    if (group == EnemyGroup::kNone) return true;
    // Group E is handled before the mode is looked at, so alert and flee do not change its chase
    // at junctions.
    if (group == EnemyGroup::kE) {
        RunHurryChase(slot);
        return true;
    }
    switch (enemy.aiMode) {
        case kAiWait:
            // Waiting has a meaning only for group F; an enemy of another group in this mode keeps
            // its heading and walks.
            if (group != EnemyGroup::kF) return true;
            RunWakeUpCheck(slot);
            return false;
        case kAiAlert:
            RunAlertStep(slot);
            return true;
        case kAiFlee:
            RunFleeStep(slot);
            return true;
        default:
            SteerOwnWay(slot, group, rx, ry);
            return true;
    }
}

}  // namespace

// Returns 1 when the enemy may walk this frame and 0 when it stands. The tests run from the
// cheapest reasons to stand or walk on to the actual choice, and the order matters: the position
// is snapped, and the cell recorded, only after the earlier tests have passed.
int DecideEnemyMove(int slot) {
    if (!IsEnemySlot(slot)) return 0;
    ActorRecord& enemy = g_Actors[slot];
    // Adding 0.5 before the cut rounds to the nearest unit, so 39.8 is read as 40 and a small
    // drift does not hide a cell centre.
    const int rx = static_cast<int>(enemy.posX + 0.5f);
    const int ry = static_cast<int>(enemy.posY + 0.5f);
    if (enemy.trapped != 0) return 0;
    if (enemy.animState == kAnimDefeated) return 0;
    // Every enemy stands while the heroine transforms.
    if (g_Actors[0].animState == kAnimTransform) return 0;
    if (rx % kCellSize != 0 || ry % kCellSize != 0) return 1;
    // Snaps onto the centre, since cell centres are multiples of kCellSize; otherwise rounding
    // errors would add up from cell to cell.
    enemy.posX = static_cast<float>(rx);
    enemy.posY = static_cast<float>(ry);
    if (enemy.type == kActorSlinko && enemy.animState == kAnimAppear &&
        GetObjectFrame(enemy.objectId) < kChaserAppearFrame) {
        return 0;
    }
    // Lets one call pass after a turn. The cell is not recorded yet, so the decision is only put
    // off to the next call.
    if (enemy.justTurned != 0) {
        enemy.justTurned = 0;
        return 1;
    }
    const int col = (rx + 10) / kCellSize;
    const int row = (ry + 10) / kCellSize;
    // Setting decisionCol to -1 below matches no column, which makes the next call decide afresh
    // in the same cell.
    if (col == enemy.decisionCol && row == enemy.decisionRow) {
        // Decided here already; a blocked enemy decides again about once a second.
        if (enemy.decisionTimer.GetElapsed() >= kRedecideMs) enemy.decisionCol = -1;
        return 1;
    }
    // Recorded before the branches below, so whichever one returns, the cell counts as decided.
    enemy.decisionCol = col;
    enemy.decisionRow = row;
    enemy.decisionTimer.Reset();
    if (IsItemType(enemy.type)) return 0;

    // Comes before the first-decision test, so firstDecision stays set and the spawn heading is
    // not used up here; the enemy's mode is left alone as well.
    if (g_Invulnerable != 0 || g_Actors[0].active == 0) {
        SteerAwayFromAbsentHeroine(slot);
        UpdateDirections(enemy);
        return 1;
    }
    if (enemy.firstDecision != 0) {
        // The first decision keeps the spawn heading.
        UpdateDirections(enemy);
        enemy.firstDecision = 0;
        return 1;
    }
    const int open = CountOpenNeighbours(col, row);
    if (open == 0) return 0;
    // One or two open neighbours mean a dead end, a corridor or a bend; three or more make a
    // junction, where the mode and group decide.
    if (open <= 2) {
        enemy.targetAngle = ChooseCorridorHeading(slot);
        UpdateDirections(enemy);
        return 1;
    }
    const bool walks = SteerAtJunction(slot, rx, ry);
    // Also runs when the enemy stands. Its targetAngle is then unchanged, so prevDirection simply
    // catches up with direction.
    UpdateDirections(enemy);
    return walks ? 1 : 0;
}

void SetActorBalloon(int slot, BalloonKind kind) {
    if (!IsEnemySlot(slot)) return;
    ActorRecord& enemy = g_Actors[slot];
    if (kind == enemy.balloonKind) return;
    // The old balloon must be hidden before its number is overwritten below, or a change from
    // alert to flee would leave both in view.
    if (enemy.balloonObject > 0) HideObject(enemy.balloonObject);
    if (kind == kBalloonNone) {
        enemy.balloonKind = kBalloonNone;
        enemy.balloonPhase = 0;
        return;
    }
    enemy.balloonKind = kind;
    // The next animation request acts afresh.
    enemy.animState = kAnimNone;
    enemy.balloonObject =
        enemy.type + (kind == kBalloonAlert ? kAlertBalloonBase : kFleeBalloonBase);
    ShowObject(enemy.balloonObject);
    PositionObject(enemy.balloonObject, enemy.posX, enemy.posY, enemy.posZ);
}

// Asking for the current mode does nothing, so a repeated alert does not extend the running one.
// Any real change restarts aiModeTimer, from which the alert's length is measured.
void SetEnemyAiMode(int slot, EnemyAiMode mode) {
    if (slot < 0 || slot >= kActorSlots) return;
    ActorRecord& enemy = g_Actors[slot];
    if (mode == enemy.aiMode) return;
    enemy.aiMode = mode;
    enemy.aiModeTimer.Reset();
}

// Trapped enemies are included, so one that climbs out is switched from flee to alert by its
// escape. Items share the slots and are skipped.
void ScareAllEnemies() {
    for (int slot = 1; slot < kActorSlots; ++slot) {
        const ActorRecord& actor = g_Actors[slot];
        if (actor.active != 0 && !IsItemType(actor.type)) SetEnemyAiMode(slot, kAiFlee);
    }
}

void AlertEnemy(int slot) {
    SetEnemyAiMode(slot, kAiAlert);
}

// Compares whole cells, both by nearest centre, so the heroine counts as ahead from halfway into
// that cell.
bool IsPlayerInCellAhead(int slot, Direction dir) {
    if (slot < 0 || slot >= kActorSlots) return false;
    int col = 0;
    int row = 0;
    GetCellAhead(slot, dir, col, row);
    const ActorRecord& heroine = g_Actors[0];
    return GetNearestCell(heroine.posX) == col && GetNearestCell(heroine.posY) == row;
}

bool IsFreeActorInCellAhead(int slot, Direction dir) {
    if (slot < 0 || slot >= kActorSlots) return false;
    int col = 0;
    int row = 0;
    GetCellAhead(slot, dir, col, row);
    for (int other = 1; other < kActorSlots; ++other) {
        const ActorRecord& actor = g_Actors[other];
        // A trapped enemy does not count, so the cell of an occupied hole is reported as free of
        // actors.
        if (actor.active == 0 || IsItemType(actor.type) || actor.trapped != 0) continue;
        if (GetLowerCell(actor.posX) == col && GetLowerCell(actor.posY) == row) return true;
    }
    return false;
}
