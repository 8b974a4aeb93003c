/*
 * Picks the next targetAngle of an enemy, one decision per call. Chasing, fleeing and following
 * the leader score the four ways by their distance to a target and fall back on a wander when the
 * scored way is blocked; the other rules keep straight, take turns or wander. They read the actor
 * records, with the heroine in slot 0, and the walls of g_Maze, and they move nobody themselves.
 * Headings are 0 up, 90 left, 180 down and 270 right.
 */
#include "stage/steering.h"

#include "engine/engine.h"
#include "shell/random.h"
#include "stage/actors.h"
#include "stage/enemy_ai.h"
#include "stage/maze.h"

namespace {

constexpr int kWays = 4;
constexpr int kFleeNearPlayer = 60;

// The four ways, always examined in this order: up, down, left, right.
struct Way {
    Direction direction;
    int heading;
    int dcol;
    int drow;
    // An enemy with this targetAngle would turn back by going this way, so ChooseHeading closes
    // it.
    int reverseHeading;
    int opposite;  // index of the opposite way
};

// The order decides ties, since the searches change ways only for a strictly better score. The
// last column holds indices into this same table, so moving a row means renumbering it.
constexpr Way kWaysInOrder[kWays] = {
    {kDirUp, 0, 0, 1, 180, 1},
    {kDirDown, 180, 0, -1, 0, 0},
    {kDirLeft, 90, -1, 0, 270, 3},
    {kDirRight, 270, 1, 0, 90, 2},
};

bool IsOpenCell(int col, int row) {
    // The grid test must come first, as it keeps the indices inside g_Maze.
    return IsInGrid(col, row) && g_Maze[row][col].wall == 0;
}

int ClampTarget(int targetSlot) {
    return targetSlot >= 0 && targetSlot < kActorSlots ? targetSlot : 0;
}

// Chase rule that turns the base way into its opposite.
bool ShouldTakeOppositeInChase(int base, const float* scores, const bool* closed, int col, int row,
                               int q) {
    const Way& b = kWaysInOrder[base];
    const int opp = b.opposite;
    const Way& o = kWaysInOrder[opp];
    const int baseCol = col + b.dcol, baseRow = row + b.drow;
    const int oppCol = col + o.dcol, oppRow = row + o.drow;
    // When the two ways score the same or the opposite is closed, the opposite wins if its next
    // cell has more open neighbours. The answer can therefore be a closed way; SteerByHeadingChain
    // still tests it with CanActorMove.
    const bool neighbourRule =
        (scores[opp] == scores[base] || closed[opp]) && IsInGrid(baseCol, baseRow) &&
        IsInGrid(oppCol, oppRow) &&
        CountOpenNeighbours(oppCol, oppRow) > CountOpenNeighbours(baseCol, baseRow);
    if (neighbourRule) return true;
    if (closed[base] || closed[opp]) return false;
    // The corner rule: the target lies across the pair and the cell beside the opposite way's
    // neighbour, toward it, is open.
    const bool vertical = b.dcol == 0;
    // With base up from column 5, row 5 and the target to the left (q is 90), the opposite
    // neighbour is column 5, row 4 and the corner is column 4, row 4; if that is open, the answer
    // is down.
    int cornerCol = oppCol;
    int cornerRow = oppRow;
    if (vertical) {
        if (q == 90) {
            --cornerCol;
        } else if (q == 270) {
            ++cornerCol;
        } else {
            return false;
        }
    } else {
        if (q == 0) {
            ++cornerRow;
        } else if (q == 180) {
            --cornerRow;
        } else {
            return false;
        }
    }
    return IsOpenCell(cornerCol, cornerRow);
}

// The three wander choosers differ only in one extra test.
enum class WanderRule { kPlain, kAvoidPlayer, kAvoidHoles };

// Sorts the ways into two sets. Another enemy in the cell, or the heroine under kAvoidPlayer,
// fails only firstPass; walls, turning back, and holes under kAvoidHoles fail both. The second set
// is used only when the first is empty, so an enemy would rather crowd another than pick a wall.
int ChooseWander(int slot, WanderRule rule) {
    const ActorRecord& enemy = g_Actors[slot];
    const ActorRecord& heroine = g_Actors[0];
    const int col = GetNearestCell(enemy.posX);
    const int row = GetNearestCell(enemy.posY);
    bool firstPass[kWays];
    bool secondPass[kWays];
    for (int i = 0; i < kWays; ++i) {
        const Way& way = kWaysInOrder[i];
        const int c = col + way.dcol;
        const int r = row + way.drow;
        firstPass[i] = true;
        secondPass[i] = true;
        if (!IsOpenCell(c, r)) firstPass[i] = secondPass[i] = false;
        if (IsEnemyInCell(c, r)) firstPass[i] = false;
        if (rule == WanderRule::kAvoidPlayer && c == GetLowerCell(heroine.posX) &&
            r == GetLowerCell(heroine.posY)) {
            firstPass[i] = false;
        }
        if (rule == WanderRule::kAvoidHoles && IsInGrid(c, r) && g_Maze[r][c].hasHole != 0)
            firstPass[i] = secondPass[i] = false;
        const Direction reverse = kWaysInOrder[way.opposite].direction;
        // Both the present and the previous direction count: going up after going left bars down
        // and right.
        if (enemy.direction == reverse || enemy.prevDirection == reverse)
            firstPass[i] = secondPass[i] = false;
    }
    int openFirst = 0;
    int openSecond = 0;
    int onlyFirst = 0;
    for (int i = 0; i < kWays; ++i) {
        if (firstPass[i]) {
            ++openFirst;
            onlyFirst = i;
        }
        if (secondPass[i]) ++openSecond;
    }
    if (openFirst == 1) return kWaysInOrder[onlyFirst].heading;
    // Each draw succeeds with a chance of at least one in four, so the loops end.
    if (openFirst > 1) {
        for (;;) {
            const uint32_t pick = GetRandom(kWays - 1);
            if (firstPass[pick]) return kWaysInOrder[pick].heading;
        }
    }
    if (openSecond > 0) {
        for (;;) {
            const uint32_t pick = GetRandom(kWays - 1);
            if (secondPass[pick]) return kWaysInOrder[pick].heading;
        }
    }
    // In a dead end neither set has a way left, so one of the four is drawn blindly. It may point
    // into a wall, and it is the only path here that can turn the enemy back.
    return kWaysInOrder[GetRandom(kWays - 1)].heading;
}

// Nearest look-ahead first, then a longer look-ahead, then a wander.
void SteerByHeadingChain(int slot, int targetSlot, bool flee) {
    // A look-ahead of 2 changes the distances but not which ways are closed, so the second answer
    // may equal the first. The wander is reached only when both are blocked.
    int h = ChooseHeading(slot, targetSlot, flee, 1);
    if (!CanActorMove(slot, ConvertAngleToDirection(h)))
        h = ChooseHeading(slot, targetSlot, flee, 2);
    if (!CanActorMove(slot, ConvertAngleToDirection(h))) h = ChooseWanderHeading(slot);
    g_Actors[slot].targetAngle = h;
}

// Turns to the side at most at every second junction decision, straight on at the others, and
// wanders when the chosen way is blocked or holds the heroine.
void SteerByTurnRule(int slot, int turn) {
    ActorRecord& enemy = g_Actors[slot];
    int a = static_cast<int>(WrapAngle(static_cast<float>(enemy.targetAngle + turn)));
    Direction dir = ConvertAngleToDirection(a);
    // From heading 0 with turn 90, the first decision turns to 90 and sets turnAlternate, the next
    // goes straight on and clears it, and the third may turn to 180. A blocked turn leaves it at
    // 0, so the turn is tried again next time.
    if (CanActorMove(slot, dir) && !IsPlayerInCellAhead(slot, dir) && enemy.turnAlternate == 0) {
        enemy.turnAlternate = 1;
    } else {
        a = enemy.targetAngle;
        enemy.turnAlternate = 0;
    }
    dir = ConvertAngleToDirection(a);
    if (!CanActorMove(slot, dir) || IsPlayerInCellAhead(slot, dir)) {
        enemy.targetAngle = ChooseWanderHeadingAvoidPlayer(slot);
        enemy.turnAlternate = 0;
    } else {
        enemy.targetAngle = a;
    }
}

}  // namespace

void SteerStraightOrWander(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    if (!CanActorMove(slot, kDirNone)) g_Actors[slot].targetAngle = ChooseWanderHeading(slot);
}

void SteerStraightOrWanderAlt(int slot) {
    SteerStraightOrWander(slot);
}

void SteerWander(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    g_Actors[slot].targetAngle = ChooseWanderHeading(slot);
}

void SteerWanderAvoidHoles(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    g_Actors[slot].targetAngle = ChooseWanderHeadingAvoidHoles(slot);
}

void SteerTurnLeftFirst(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    SteerByTurnRule(slot, 90);
}

void SteerTurnRightFirst(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    SteerByTurnRule(slot, -90);
}

void SteerTowardLeader(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    // Slot 0 is the heroine, so without this test enemies with no leader would chase her.
    if (g_LeaderSlot == 0) {
        g_Actors[slot].targetAngle = ChooseWanderHeading(slot);
        return;
    }
    SteerByHeadingChain(slot, g_LeaderSlot, false);
}

void SteerTowardLeaderUnlessNearPlayer(int slot) {
    SetActorBalloon(slot, kBalloonNone);
    const ActorRecord& enemy = g_Actors[slot];
    const ActorRecord& heroine = g_Actors[0];
    // Without a leader the target is slot 0, the heroine herself.
    const bool nearPlayer =
        GetManhattanDistance(enemy.posX, enemy.posY, heroine.posX, heroine.posY) <= kFleeNearPlayer;
    SteerByHeadingChain(slot, g_LeaderSlot, nearPlayer);
}

void SteerChasePlayer(int slot) {
    SetActorBalloon(slot, kBalloonAlert);
    SteerByHeadingChain(slot, 0, false);
}

void SteerFleePlayer(int slot) {
    SetActorBalloon(slot, kBalloonFlee);
    SteerByHeadingChain(slot, 0, true);
}

int ChooseHeading(int slot, int targetSlot, bool flee, int lookAhead) {
    const ActorRecord& enemy = g_Actors[slot];
    const ActorRecord& target = g_Actors[ClampTarget(targetSlot)];
    const int x = static_cast<int>(enemy.posX);
    const int y = static_cast<int>(enemy.posY);
    const float tx = static_cast<float>(static_cast<int>(target.posX));
    const float ty = static_cast<float>(static_cast<int>(target.posY));
    const int col = (x + 10) / kCellSize;
    const int row = (y + 10) / kCellSize;
    // The heading among the four within 45 degrees of the direction to the target.
    const int a = static_cast<int>(
        WrapAngle(GetAngleToPoint(static_cast<float>(x), static_cast<float>(y), tx, ty) + 45.0f));
    // A target at 80 degrees gives 125 and then 90; one at 330 gives 375, wraps to 15 and ends at
    // 0.
    const int q = a - a % 90;

    float scores[kWays];
    bool closed[kWays];
    for (int i = 0; i < kWays; ++i) {
        const Way& way = kWaysInOrder[i];
        const float px = static_cast<float>(x + way.dcol * kCellSize * lookAhead);
        const float py = static_cast<float>(y + way.drow * kCellSize * lookAhead);
        closed[i] =
            !IsOpenCell(col + way.dcol, row + way.drow) || enemy.targetAngle == way.reverseHeading;
        // kClosedWayScore has to exceed any real distance, so that a closed way loses to an open
        // one.
        scores[i] = closed[i] ? kClosedWayScore : GetDistance(tx, ty, px, py);
    }

    int base = 0;
    if (flee) {
        // Fleeing looks for the largest score, so the closed mark is made negative to lose here as
        // well.
        for (int i = 0; i < kWays; ++i) {
            if (scores[i] == kClosedWayScore) scores[i] = -kClosedWayScore;
        }
        for (int i = 1; i < kWays; ++i) {
            if (scores[i] > scores[base]) base = i;
        }
        const int opp = kWaysInOrder[base].opposite;
        // On a tie with the opposite way, the enemy keeps the direction it already has instead of
        // taking the earlier row.
        if (scores[opp] == scores[base] && enemy.direction == kWaysInOrder[opp].direction)
            return kWaysInOrder[opp].heading;
        return kWaysInOrder[base].heading;
    }
    for (int i = 1; i < kWays; ++i) {
        if (scores[i] < scores[base]) base = i;
    }
    if (ShouldTakeOppositeInChase(base, scores, closed, col, row, q))
        return kWaysInOrder[kWaysInOrder[base].opposite].heading;
    return kWaysInOrder[base].heading;
}

int ChooseHeadingRelativeToPlayer(int slot, bool flee, int lookAhead) {
    return ChooseHeading(slot, 0, flee, lookAhead);
}

int ChooseWanderHeading(int slot) {
    return ChooseWander(slot, WanderRule::kPlain);
}

int ChooseWanderHeadingAvoidPlayer(int slot) {
    return ChooseWander(slot, WanderRule::kAvoidPlayer);
}

int ChooseWanderHeadingAvoidHoles(int slot) {
    return ChooseWander(slot, WanderRule::kAvoidHoles);
}
