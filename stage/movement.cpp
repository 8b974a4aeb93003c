#include "stage/movement.h"

#include <cmath>

#include "engine/engine.h"
#include "stage/actor_anim.h"
#include "stage/actors.h"
#include "stage/collisions.h"
#include "stage/enemy_ai.h"
#include "stage/frame_rate.h"
#include "stage/holes.h"
#include "stage/player_state.h"
#include "stage/speed_table.h"
#include "stage/stage_step.h"
#include "stage/transform_particles.h"

uint8_t g_FacingPending;
int32_t g_ParticleSpin;
uint8_t g_DigButtonLatch;
int32_t g_LastHoleAction;
uint8_t g_WorkingOnHole;
int32_t g_WorkingHoleIndex;

namespace {

constexpr int kAxisThreshold = 800;
constexpr int kNumpadUp = 72;
constexpr int kNumpadDown = 80;
constexpr int kNumpadLeft = 75;
constexpr int kNumpadRight = 77;
constexpr uint32_t kFacingDelayMs = 300;
constexpr uint32_t kTurnStepMs = 15;
constexpr int kTurnStep = 5;
constexpr uint32_t kTransformMs = 1500;
constexpr uint32_t kParticleLifeMs = 3000;
constexpr int kReadyBanner = 457;
constexpr int kTransformEmitter = 1;
constexpr float kEmitterHeight = -7.0f;
constexpr int kDigSound = 3;
// The dig animation plays frames 35 to 55 and rests on the last while the button is held.
constexpr int kDigRestFrame = 55;
// A freshly dug hole's model starts at frame 10; it may be deepened from there on.
constexpr int kDugHoleFrame = 10;
constexpr int kBalloonPulsePeriod = 40;

// The move command of one slot: for the heroine her input relative to her heading, for an enemy
// its decision.
enum MoveCommand : int {
    kCmdStand = 0,
    kCmdForward = 1,
    kCmdTurnAbout = 2,
    kCmdTurnLeft = 3,
    kCmdTurnRight = 4,
};

// What a slot's pass tells the loop.
enum class PassEnd { kNextSlot, kEndStep };

// The values one slot's pass carries from step to step.
struct SlotPass {
    int slot;
    int facing;  // the model's heading when the pass began
    float x;
    float y;
    int command;
};

int TruncMod20(float v) {
    return static_cast<int>(v) % kCellSize;
}

bool IsOnGridLine(float x, float y) {
    return TruncMod20(x) == 0 || TruncMod20(y) == 0;
}

bool IsOnCellCentre(float x, float y) {
    return TruncMod20(x) == 0 && TruncMod20(y) == 0;
}

int GetModelHeading(int object) {
    return static_cast<int>(GetObjectAngleZ(object));
}

// Turns the model one step toward targetAngle, the short way across 0; returns nothing, as the
// step itself is the whole effect.
void TurnModelStep(const ActorRecord& actor, int facing) {
    const int target = actor.targetAngle;
    int delta;
    if (target >= 270 && facing < 90) {
        delta = -kTurnStep;
    } else if (target < 90 && facing >= 270) {
        delta = kTurnStep;
    } else {
        delta = target > facing ? kTurnStep : -kTurnStep;
    }
    RotateObjectZ(actor.objectId, WrapAngle(static_cast<float>(facing + delta)));
    if (std::abs(target - facing) < kTurnStep)
        RotateObjectZ(actor.objectId, static_cast<float>(target));
}

// Returns true when the actor turns in place this frame (whether or not the shared turn clock
// lets it take a step): it neither moves nor reads input then.
bool TurnInPlace(ActorRecord& actor, const SlotPass& pass) {
    if (actor.targetAngle == pass.facing || !IsOnGridLine(pass.x, pass.y) ||
        actor.aiMode < kAiNormal) {
        return false;
    }
    // One clock for all actors: at most one turn step per 15 ms, by the first turning slot.
    if (g_TurnTimer.GetElapsed() >= kTurnStepMs) {
        TurnModelStep(actor, pass.facing);
        g_TurnTimer.Reset();
    }
    return true;
}

float GetStepSpeed(const ActorRecord& actor, int slot) {
    float w = actor.speed;
    if (actor.speedUpActive != 0) w = g_SpeedTable[kActorSylvet].fastSpeed;
    if (slot > 0) {
        if (actor.aiMode == kAiFlee) w = g_SpeedTable[actor.type].fleeSpeed;
        if (actor.aiMode == kAiAlert) w = g_SpeedTable[actor.type].fastSpeed;
    }
    return w;
}

// An actor lands exactly on the centre of each new cell it enters, in the frame it comes within
// w + 0.5 units of it.
void SnapToNewCell(float& v, int32_t& lastCell, float w) {
    const int cell = static_cast<int>(v + 10.0f) / kCellSize;
    const float centre = static_cast<float>(cell * kCellSize);
    if (cell != lastCell && std::fabs(centre - v) < w + 0.5f) {
        v = centre;
        lastCell = cell;
    }
}

int ReadHeroineCommand(const ActorRecord& heroine, SlotPass& pass) {
    TrackPlayerFacing(pass.facing);
    int command = ReadDirectionInput();
    if (heroine.animState == kAnimTransform || heroine.animState == kAnimDefeated)
        command = kCmdStand;
    // Between centres she walks on to the next centre.
    if (command == kCmdStand && (TruncMod20(pass.x) > 0 || TruncMod20(pass.y) > 0))
        command = kCmdForward;
    return command;
}

bool IsHeroineWatcher(ActorType type) {
    return type == kActorWozzel || type == kActorNuffle || type == kActorImpostorWozzel;
}

int ReadEnemyCommand(ActorRecord& enemy, SlotPass& pass) {
    // The decision rounds the record's position onto the centre for its own choices, but the
    // pass moves on from the position it read: steps below half a unit would otherwise be
    // rounded back onto the centre every frame.
    int command = DecideEnemyMove(pass.slot);
    if (enemy.animState == kAnimDefeated) command = kCmdStand;
    if (enemy.aiMode == kAiWait && IsHeroineWatcher(enemy.type)) {
        const ActorRecord& heroine = g_Actors[0];
        RotateObjectZ(enemy.objectId, GetAngleToPoint(pass.x, pass.y, heroine.posX, heroine.posY));
    }
    return command;
}

bool HasHoleInCell(int col, int row) {
    return IsInGrid(col, row) && g_Maze[row][col].hasHole != 0;
}

void StepForward(ActorRecord& actor, SlotPass& pass, float w) {
    if (!CanActorMove(pass.slot, kDirNone)) return;
    const int col = GetNearestCell(pass.x);
    const int row = GetNearestCell(pass.y);
    const float step = ScaleStepToFrameRate(w);
    const bool heroineInHoleCell = pass.slot == 0 && HasHoleInCell(col, row);
    float* moved = nullptr;
    float before = 0;
    switch (actor.direction) {
        case kDirUp:
            moved = &pass.y;
            before = pass.y;
            pass.y += step;
            break;
        case kDirDown:
            moved = &pass.y;
            before = pass.y;
            pass.y -= step;
            break;
        case kDirLeft:
            moved = &pass.x;
            before = pass.x;
            pass.x -= step;
            break;
        case kDirRight:
            moved = &pass.x;
            before = pass.x;
            pass.x += step;
            break;
        default:
            break;
    }
    if (moved != nullptr) {
        if (heroineInHoleCell) *moved = before;
        if (*moved < 0) *moved = 0;
        if (*moved > kMazeExtent) *moved = kMazeExtent;
    }
    RotateObjectZ(actor.objectId, static_cast<float>(ConvertDirectionToAngle(actor.direction)));
    actor.justTurned = 0;
}

Direction TurnedLeft(Direction d) {
    switch (d) {
        case kDirUp:
            return kDirLeft;
        case kDirDown:
            return kDirRight;
        case kDirLeft:
            return kDirDown;
        case kDirRight:
            return kDirUp;
        default:
            return d;
    }
}

Direction TurnedRight(Direction d) {
    switch (d) {
        case kDirUp:
            return kDirRight;
        case kDirDown:
            return kDirLeft;
        case kDirLeft:
            return kDirUp;
        case kDirRight:
            return kDirDown;
        default:
            return d;
    }
}

Direction TurnedAbout(Direction d) {
    switch (d) {
        case kDirUp:
            return kDirDown;
        case kDirDown:
            return kDirUp;
        case kDirLeft:
            return kDirRight;
        case kDirRight:
            return kDirLeft;
        default:
            return d;
    }
}

// Only sets the new heading: the model turns to it in the following frames.
void StartTurn(ActorRecord& actor, int degrees, Direction newDirection) {
    actor.targetAngle =
        static_cast<int>(WrapAngle(GetObjectAngleZ(actor.objectId) + static_cast<float>(degrees)));
    actor.direction = newDirection;
    actor.justTurned = 1;
}

void PlaceActorModels(ActorRecord& actor, const SlotPass& pass) {
    actor.posX = pass.x;
    actor.posY = pass.y;
    PositionObject(actor.objectId, pass.x, pass.y, actor.posZ);
    if (actor.balloonKind != kBalloonNone) {
        // The balloon always faces the camera.
        PositionObject(actor.balloonObject, pass.x, pass.y, actor.posZ);
        RotateObjectZ(actor.balloonObject, GetCameraAngleZ());
    }
    PositionObject(kShadowModelBase + pass.slot, pass.x, pass.y, kShadowHeight);
}

void RunMovePass(ActorRecord& actor, SlotPass& pass) {
    const float w = GetStepSpeed(actor, pass.slot);
    SnapToNewCell(pass.x, actor.lastCol, w);
    actor.posX = pass.x;
    SnapToNewCell(pass.y, actor.lastRow, w);
    actor.posY = pass.y;

    int command = pass.slot == 0 ? ReadHeroineCommand(actor, pass) : ReadEnemyCommand(actor, pass);
    // A side turn is made only at a cell centre; short of it the actor walks on.
    if ((command == kCmdTurnLeft || command == kCmdTurnRight) &&
        (static_cast<int>(pass.x + 0.5f) % kCellSize > 0 ||
         static_cast<int>(pass.y + 0.5f) % kCellSize > 0)) {
        command = kCmdForward;
    }
    switch (command) {
        case kCmdForward:
            StepForward(actor, pass, w);
            break;
        case kCmdTurnLeft:
            if (IsOnCellCentre(pass.x, pass.y)) StartTurn(actor, 90, TurnedLeft(actor.direction));
            break;
        case kCmdTurnRight:
            if (IsOnCellCentre(pass.x, pass.y)) StartTurn(actor, -90, TurnedRight(actor.direction));
            break;
        case kCmdTurnAbout:
            StartTurn(actor, 180, TurnedAbout(actor.direction));
            break;
        default:
            break;
    }
    pass.command = command;
    PlaceActorModels(actor, pass);
}

// The balloon grows from 100 to 118 percent and shrinks back over 20 frames.
void PulseBalloon(ActorRecord& actor) {
    if (actor.balloonKind == kBalloonNone) return;
    const int p = actor.balloonPhase;
    const float scale = static_cast<float>(p < 20 ? p + 100 : 120 - p);
    ScaleObject(actor.balloonObject, scale, scale, 100);
    actor.balloonPhase = (p + 2) % kBalloonPulsePeriod;
}

void SwitchHeroineModel(ActorRecord& heroine, int shown, int hidden, const SlotPass& pass) {
    heroine.objectId = shown;
    PositionObject(shown, pass.x, pass.y, heroine.posZ);
    ShowObject(shown);
    HideObject(hidden);
    SetObjectFrame(hidden, 1);
    SetObjectFrame(shown, 1);
    RotateObjectZ(shown, GetObjectAngleZ(hidden));
}

// The two models alternate every 5 frames; once the transformation has run 1.5 s the other form
// stays.
void RunTransformation(ActorRecord& heroine, const SlotPass& pass) {
    if (g_TransformBlink >= 5) {
        ShowObject(kHeroineModel);
        HideObject(kHeroinePoweredModel);
    } else {
        ShowObject(kHeroinePoweredModel);
        HideObject(kHeroineModel);
    }
    g_TransformBlink = (g_TransformBlink + 1) % 10;
    PositionObject(kHeroineModel, pass.x, pass.y, heroine.posZ);
    PositionObject(kHeroinePoweredModel, pass.x, pass.y, heroine.posZ);
    if (g_PowerTimer.GetElapsed() < kTransformMs) return;

    heroine.powered = heroine.powered != 0 ? 0 : 1;
    if (heroine.powered != 0) {
        SwitchHeroineModel(heroine, kHeroinePoweredModel, kHeroineModel, pass);
        ScareAllEnemies();
    } else {
        SwitchHeroineModel(heroine, kHeroineModel, kHeroinePoweredModel, pass);
    }
    SetObjectEmissive(kHeroineModel, MakeRgb(0, 0, 0));
    SetObjectEmissive(kHeroinePoweredModel, MakeRgb(0, 0, 0));
    DisableObjectGhost(kHeroineModel);
    DisableObjectGhost(kHeroinePoweredModel);
    heroine.animState = kAnimNone;
    SetActorAnimation(0, kAnimIdle);
}

// The emitter follows her every frame, stops emitting 1.5 s after a transformation starts and is
// deleted after 3 s; calls on a missing emitter do nothing.
void RunTransformParticles(const ActorRecord& heroine) {
    g_ParticleSpin =
        static_cast<int>(WrapAngle(static_cast<float>(g_ParticleSpin) + g_ParticleSettings.angle));
    SetParticleRotation(kTransformEmitter, -90, 0, static_cast<float>(g_ParticleSpin));
    SetParticlePosition(kTransformEmitter, heroine.posX, heroine.posY, kEmitterHeight);
    const uint32_t elapsed = g_PowerTimer.GetElapsed();
    if (elapsed > kParticleLifeMs) {
        if (CheckParticlesExist(kTransformEmitter) != 0) DeleteParticles(kTransformEmitter);
    } else if (elapsed >= kTransformMs) {
        SetParticleLife(kTransformEmitter, 0);
        SetParticleEmissions(kTransformEmitter, 0);
        SetParticleVelocity(kTransformEmitter, 0);
    }
}

struct Cell {
    int col;
    int row;
};

// The cell in front of her by the heading of step 1; in the middle of a turn her own cell.
Cell GetCellAhead(const SlotPass& pass) {
    Cell cell{GetNearestCell(pass.x), GetNearestCell(pass.y)};
    switch (pass.facing) {
        case 0:
            ++cell.row;
            break;
        case 180:
            --cell.row;
            break;
        case 90:
            --cell.col;
            break;
        case 270:
            ++cell.col;
            break;
        default:
            break;
    }
    return cell;
}

int GetDigFrame(const ActorRecord& heroine) {
    return static_cast<int>(GetObjectFrame(heroine.objectId));
}

bool ReadDigButton(const ActorRecord& heroine, const SlotPass& pass) {
    return (GetJoystickFireA() != 0 || GetSpaceKeyState() != 0) && pass.command == kCmdStand &&
           heroine.animState != kAnimTransform && heroine.animState != kAnimDefeated;
}

void HandleDigButton(bool pressed, const Cell& ahead) {
    const ActorRecord& heroine = g_Actors[0];
    if (pressed) {
        if (heroine.animState != kAnimDig && CanDigAtCell(ahead.col, ahead.row)) {
            g_LastHoleAction = GetTimer();
            SetActorAnimation(0, kAnimDig);
        }
        return;
    }
    g_DigButtonLatch = 1;
    if (HasHoleInCell(ahead.col, ahead.row)) {
        const int hole = g_Maze[ahead.row][ahead.col].holeIndex;
        if (hole >= 0 && hole < kHoleSlots) g_Holes[hole].escapeTimer.SetPaused(false);
    }
    if (heroine.animState == kAnimDig && GetDigFrame(heroine) >= kDigRestFrame)
        SetActorAnimation(0, kAnimIdle);
}

void FillHoleAhead(const Cell& ahead, int hole) {
    HoleRecord& record = g_Holes[hole];
    FillHole(ahead.col, ahead.row);
    record.filling = 1;
    g_LastHoleAction = GetTimer();
    record.escapeTimer.SetPaused(true);
    // The closing fill needs a fresh press before the held button digs again.
    if (record.active == 0) g_DigButtonLatch = 0;
    g_WorkingOnHole = 1;
    g_WorkingHoleIndex = hole;
}

void DeepenHoleAhead(const Cell& ahead, int hole) {
    DeepenHole(ahead.col, ahead.row);
    g_LastHoleAction = GetTimer();
    if (g_Holes[hole].depth == kMaxHoleDepth) g_DigButtonLatch = 0;
    for (HoleRecord& record : g_Holes)
        record.escapeTimer.SetPaused(false);
    g_WorkingOnHole = 0;
}

void ActOnHoleAhead(const Cell& ahead) {
    const int hole = g_Maze[ahead.row][ahead.col].holeIndex;
    if (hole < 0 || hole >= kHoleSlots) return;
    if (GetTimer() - g_LastHoleAction < GetHoleActionDelay(hole)) return;
    const HoleRecord& record = g_Holes[hole];
    if ((g_DigButtonLatch != 0 && record.depth == kMaxHoleDepth) || record.filling != 0) {
        FillHoleAhead(ahead, hole);
        return;
    }
    const bool deepEnough =
        record.depth > 0 ||
        (record.depth == 0 &&
         static_cast<int>(GetObjectFrame(kHoleModelBase + hole)) >= kDugHoleFrame);
    if (g_DigButtonLatch != 0 && deepEnough && record.occupant == 0) DeepenHoleAhead(ahead, hole);
}

// Digs, deepens or fills the hole ahead while the dig animation rests on its last frame.
void RunHoleAction(bool pressed, const Cell& ahead) {
    const ActorRecord& heroine = g_Actors[0];
    if (heroine.animState != kAnimDig || GetDigFrame(heroine) != kDigRestFrame) {
        g_WorkingOnHole = 0;
        return;
    }
    if (!IsInGrid(ahead.col, ahead.row)) {
        SetActorAnimation(0, kAnimIdle);
        return;
    }
    if (g_Maze[ahead.row][ahead.col].hasHole != 0) {
        ActOnHoleAhead(ahead);
        return;
    }
    if (pressed && g_DigButtonLatch != 0 && CanDigAtCell(ahead.col, ahead.row)) {
        DigHole(ahead.col, ahead.row);
        PlaySound(kDigSound);
        g_WorkingOnHole = 0;
    }
}

void RequestAnimation(const ActorRecord& actor, const SlotPass& pass, bool pressed) {
    if (pass.command != kCmdStand) {
        SetActorAnimation(pass.slot, actor.targetAngle != pass.facing ? kAnimIdle : kAnimWalk);
    } else if (!pressed && g_Actors[0].animState != kAnimDig) {
        SetActorAnimation(pass.slot, kAnimIdle);
    }
    SetObjectSpeedScaled(actor.objectId, static_cast<float>(actor.animSpeed));
    ResolveActorCollisions(pass.slot);
}

// `pressed` is the heroine's dig button of this frame; the enemies' animation requests read it.
PassEnd RunSlotPass(int slot, bool& pressed) {
    ActorRecord& actor = g_Actors[slot];
    SlotPass pass{slot, GetModelHeading(actor.objectId), actor.posX, actor.posY, kCmdStand};

    if (IsItemType(actor.type)) {
        RotateObjectZ(actor.objectId, WrapAngle(static_cast<float>(pass.facing - 1)));
    } else if (!TurnInPlace(actor, pass)) {
        RunMovePass(actor, pass);
    }

    if (slot > 0) {
        PulseBalloon(actor);
        // An enemy buried by a fill goes in the same frame.
        if (actor.animState == kAnimDefeated) {
            RemoveActor(slot);
            return PassEnd::kNextSlot;
        }
    } else {
        FollowActorWithCamera(0);
        if (actor.animState == kAnimTransform) {
            RunTransformation(actor, pass);
        } else if (actor.animState == kAnimDefeated) {
            const DeathFollowUp result = RunDeathFollowUp();
            if (result == kDeathEndStep) return PassEnd::kEndStep;
            if (result == kDeathSkipHeroine) return PassEnd::kNextSlot;
        }
        RunTransformParticles(actor);
        const Cell ahead = GetCellAhead(pass);
        pressed = ReadDigButton(actor, pass);
        HandleDigButton(pressed, ahead);
        RunHoleAction(pressed, ahead);
    }
    RequestAnimation(actor, pass, pressed);
    return PassEnd::kNextSlot;
}

}  // namespace

Direction ReadDirectionInput() {
    if (GetJoystickY() <= -kAxisThreshold || GetUpKeyState() != 0 ||
        GetScancodeState(kNumpadUp) != 0) {
        return kDirUp;
    }
    if (GetJoystickY() >= kAxisThreshold || GetDownKeyState() != 0 ||
        GetScancodeState(kNumpadDown) != 0) {
        return kDirDown;
    }
    if (GetJoystickX() <= -kAxisThreshold || GetLeftKeyState() != 0 ||
        GetScancodeState(kNumpadLeft) != 0) {
        return kDirLeft;
    }
    if (GetJoystickX() >= kAxisThreshold || GetRightKeyState() != 0 ||
        GetScancodeState(kNumpadRight) != 0) {
        return kDirRight;
    }
    return kDirNone;
}

void TrackPlayerFacing(int angle) {
    if (g_FacingPending != 0) {
        if (g_FacingTimer.GetElapsed() >= kFacingDelayMs) {
            g_FacingPending = 0;
            g_PlayerFacing = angle;
        }
        return;
    }
    if (angle != g_PlayerFacing) {
        g_FacingPending = 1;
        g_FacingTimer.Clear();
        g_FacingTimer.Reset();
    }
}

bool RunActorLoop() {
    // Nothing moves, decides, collides or digs while the READY banner shows.
    if (IsObjectVisible(kReadyBanner) != 0) return false;
    bool pressed = false;
    for (int slot = 0; slot < kActorSlots; ++slot) {
        if (g_Actors[slot].active == 0) continue;
        if (RunSlotPass(slot, pressed) == PassEnd::kEndStep) return true;
    }
    return false;
}
