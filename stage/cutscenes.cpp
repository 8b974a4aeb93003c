/*
 * Runs the stage's scenes as blocking loops: each loop moves models, the beam or the camera, then
 * calls Sync and Wait until it is done, so nothing else in the stage advances meanwhile. An entry
 * scene reads the model's resting position, shifts the model away from it, frames it with a
 * close-up and brings it back by offsets from that rest. The heroine's entry ends in a camera
 * sweep to the play pose. Entry scenes poll confirm and leave through g_QuickRestart with the
 * model put back at rest; the vanish scene cannot be skipped. Enemy entries and the vanish share
 * one beam object, so each must leave it hidden and at full scale.
 */
#include "stage/cutscenes.h"

#include <cmath>

#include "engine/engine.h"
#include "shell/scene.h"
#include "shell/stopwatch.h"
#include "stage/actor_anim.h"
#include "stage/actors.h"
#include "stage/frame_rate.h"
#include "stage/maze.h"

int32_t g_CloseUpCameraHeight;

void InitCloseUpCameraHeight() {
    // The heroine models' load-time height, cut toward zero.
    g_CloseUpCameraHeight = static_cast<int32_t>(-21.5f);
}

namespace {

// Exists only for its initialiser: the comma expression runs InitCloseUpCameraHeight during static
// initialisation and then yields true. Until that moment g_CloseUpCameraHeight is 0.
[[maybe_unused]] const bool kCloseUpHeightSet = (InitCloseUpCameraHeight(), true);

constexpr int kBeam = 427;
constexpr int kBeamTexture = 33;
constexpr int kEntryEffectA = 429;
constexpr int kEntryEffectB = 430;
constexpr int kEnemyEntrySound = 8;
constexpr int kVanishSound = 6;

constexpr float kCloseUpDistance = 22.0f;
constexpr int kCloseUpPitch = -90;
// The play pose that the sweeps end in.
constexpr int kPlayDistance = 30;
constexpr int kPlayHeight = -51;
constexpr int kPlayPitch = -60;
constexpr int kHeroineCloseUpHeight = -21;

constexpr int kBeamAlphaTop = 52;
constexpr int kBeamAlphaStep = 4;
constexpr float kBeamScale = 70.0f;
constexpr float kBeamLength = 400.0f;

constexpr int kHeroineEntryFrames = 161;
constexpr uint32_t kHeroineRiseStepMs = 100;
constexpr int kFrameWaitMs = 15;

constexpr int kSteadyFrameRate = 15;
constexpr uint32_t kSteadyWaitMs = 1000;

bool IsConfirmDown() {
    return GetJoystickFireA() != 0 || GetSpaceKeyState() != 0;
}

bool IsSlot(int slot) {
    return slot >= 0 && slot < kActorSlots;
}

struct ModelRest {
    float x;
    float y;
    float z;
};

// The model's position cut toward zero: the height it rests at after a scene.
ModelRest ReadModelRest(int model) {
    // A model at height -21.5 comes back to -21, so a scene can leave it up to one unit from where
    // it stood. Callers must read this before they shift the model.
    return {std::trunc(GetObjectPositionX(model)), std::trunc(GetObjectPositionY(model)),
            std::trunc(GetObjectPositionZ(model))};
}

// The offset starts as (0, -distance), so angle 0 puts the camera on the lower-y side of the
// point. RotatePoint2D turns the offset in place, and the heading is then taken from the camera's
// new position back to the point, which keeps the target centred at any angle.
void PlaceCamera(float x, float y, int angle, float distance, int height, int pitch) {
    float ox = 0.0f;
    float oy = -distance;
    RotatePoint2D(ox, oy, static_cast<float>(angle));
    PositionCamera(x + ox, y + oy, static_cast<float>(height));
    RotateCamera(static_cast<float>(pitch), 0.0f, GetAngleToPoint(x + ox, y + oy, x, y));
}

int TruncAngle(float degrees) {
    return static_cast<int>(WrapAngle(degrees));
}

// Alpha is set to 0 before the beam is shown, so it cannot flash at the strength an earlier scene
// left. The scale is not set here; the scene that changes it has to restore it.
void PrepareBeam(float x, float y, float z) {
    PositionObject(kBeam, x, y, z);
    TextureObject(kBeam, kBeamTexture);
    SetObjectEmissive(kBeam, MakeRgb(255, 255, 255));
    SetObjectAlphaFactor(kBeam, 0);
    ShowObject(kBeam);
}

// An enemy entry skipped by confirm: the model rests, the beam goes.
void EndSkippedEntry(int model, const ModelRest& rest) {
    PositionObject(model, rest.x, rest.y, rest.z);
    HideObject(kBeam);
    Sync();
}

// Returns false when confirm skipped the scene.
bool FadeInEntryBeam() {
    // Alpha runs 0, 4, ... 52, both ends included: 14 steps with 50 ms of waiting each, about 0.7
    // seconds.
    for (int alpha = 0; alpha <= kBeamAlphaTop; alpha += kBeamAlphaStep) {
        SetObjectAlphaFactor(kBeam, static_cast<float>(alpha));
        Sync();
        Wait(50);
        if (IsConfirmDown()) {
            g_QuickRestart = 1;
            return false;
        }
    }
    return true;
}

enum class DropPhase { kFalling, kBouncing, kSettling };

// The drop offset after one step: a fall in steps of 4, then of 0.5, a half-unit bounce and the
// settling back to rest.
void AdvanceDrop(float& t, DropPhase& phase) {
    switch (phase) {
        case DropPhase::kFalling:
            // The equality test is exact because the fall uses only multiples of 0.5, which a
            // float holds without error: -40 goes to -4 in nine steps of 4, then to -0.5 in seven
            // steps of 0.5. A start or step that is not such a multiple could miss -0.5 and keep
            // falling past the rest.
            if (t == -0.5f)
                phase = DropPhase::kBouncing;
            else if (t < -4.0f)
                t += 4.0f;
            else
                t += 0.5f;
            break;
        case DropPhase::kBouncing:
            t -= 0.1f;
            if (t <= -1.0f) phase = DropPhase::kSettling;
            break;
        // The clamp holds the offset at exactly 0 once it is reached, so further steps leave the
        // model at rest.
        case DropPhase::kSettling:
            t += 0.1f;
            if (t > 0.0f) t = 0.0f;
            break;
    }
}

// Returns false when confirm skipped the scene.
bool DropEnemy(int model, const ModelRest& rest) {
    PlaySound(kEnemyEntrySound);
    // Smaller z is higher, so -40 starts the model above its rest. The fall and bounce take
    // roughly 35 of the 51 steps; the remaining ones hold the model at offset 0, and the scene
    // therefore ends at rest without another PositionObject.
    float t = -40.0f;
    DropPhase phase = DropPhase::kFalling;
    for (int step = 0; step < 51; ++step) {
        PositionObject(model, rest.x, rest.y, rest.z + t);
        Sync();
        Wait(100);
        AdvanceDrop(t, phase);
        if (IsConfirmDown()) {
            g_QuickRestart = 1;
            return false;
        }
    }
    return true;
}

// Confirm only cuts the fade short here. No result is returned because the enemy already stands at
// rest and the caller hides the beam either way.
void FadeOutEntryBeam() {
    for (int alpha = kBeamAlphaTop; alpha >= 0; alpha -= kBeamAlphaStep) {
        SetObjectAlphaFactor(kBeam, static_cast<float>(alpha));
        Sync();
        Wait(50);
        if (IsConfirmDown()) {
            g_QuickRestart = 1;
            break;
        }
    }
}

// The heroine's rise offset after one step: down by 1 to 0.5, then by tenths to -1, and back.
void AdvanceRise(float& t, bool& settling) {
    if (!settling) {
        // From 20 the offset falls by 1 down to 0, then by 0.1 until it passes -1. It overshoots
        // the rest height a little before settling back, and the clamp to -1 gives the way back a
        // fixed start.
        t -= t > 0.5f ? 1.0f : 0.1f;
        if (t < -1.0f) {
            t = -1.0f;
            settling = true;
        }
    } else {
        t += 0.1f;
        if (t > 0.0f) t = 0.0f;
    }
}

struct CameraSweep {
    int angle;
    int distance;
    int height;
    int pitch;

    // Integer fields make these equalities reachable: one-unit steps cannot jump over the target,
    // which RunCameraSweep relies on to end.
    bool IsAtPlayPose() const {
        return angle == 0 && distance == kPlayDistance && height == kPlayHeight &&
               pitch == kPlayPitch;
    }
    // Distance, height and pitch move one unit toward the play pose, only while the angle lies
    // in 180..359 or 0..40.
    void StepTowardPlayPose() {
        // From the close-up, height and pitch each need 30 steps and distance needs 8. Starting at
        // angle 220 with turns of 4, ten steps happen down to 180, none between 176 and 44, eleven
        // from 40 to 0, and the last nine after the turn has ended.
        if (angle < 180 && angle > 40) return;
        distance += distance < kPlayDistance ? 1 : (distance > kPlayDistance ? -1 : 0);
        pitch += pitch < kPlayPitch ? 1 : (pitch > kPlayPitch ? -1 : 0);
        height += height < kPlayHeight ? 1 : (height > kPlayHeight ? -1 : 0);
    }
};

// How the sweep angle comes down to 0.
enum class SweepEnd {
    // Steps of 4 from a multiple of 4 land on 0 exactly; any other start lands on 0 from 1 to 3
    // instead of turning round again for ever.
    kSnapBelowStep,
    // Steps of 2 end on 0 once the next angle lies within 2 degrees of it.
    kSnapWithinStep,
};

void RunCameraSweep(float x, float y, CameraSweep sweep, int angleStep, SweepEnd end) {
    do {
        PlaceCamera(x, y, sweep.angle, static_cast<float>(sweep.distance), sweep.height,
                    sweep.pitch);
        if (sweep.angle != 0) {
            const float next = WrapAngle(static_cast<float>(sweep.angle - angleStep));
            // With a step of 4, angle 3 is below the step and becomes 0 instead of wrapping to
            // 359. With a step of 2, angle 3 gives a next angle of 1, which is 1 degree from 0, so
            // it also becomes 0.
            const bool lands = end == SweepEnd::kSnapBelowStep
                                   ? sweep.angle < angleStep
                                   : GetWrappedAngleDistance(0.0f, next) < angleStep;
            sweep.angle = lands ? 0 : static_cast<int>(next);
        }
        sweep.StepTowardPlayPose();
        Sync();
        Wait(kFrameWaitMs);
    } while (!sweep.IsAtPlayPose());
}

// The camera swings from angle c to the target angle t, 5 degrees a frame, the way the game's
// turns go; each frame the follow camera takes the angle.
void SwingFollowCamera(int c, int t) {
    // Every start reaches its target well within two full turns; the bound only guards the loop.
    for (int guard = 0; c != t && guard < 144; ++guard) {
        // The first two cases cross 0 instead of going the long way round: from 10 to 270 the
        // angle runs 5, 0, 355 and on down, 20 steps in all. Other pairs move straight toward the
        // target by number.
        if (t >= 270 && c < 90)
            c = TruncAngle(static_cast<float>(c - 5));
        else if (t < 90 && c >= 270)
            c = TruncAngle(static_cast<float>(c + 5));
        else
            c = TruncAngle(static_cast<float>(t > c ? c + 5 : c - 5));
        // Lands exactly when less than one step remains: 93 heading for 180 reaches 178 and is set
        // to 180. Without this the angle would swing back and forth around the target until the
        // guard ran out.
        if (std::abs(t - c) < 5) c = t;
        FollowActorWithCameraAt(0, c);
        Sync();
        Wait(kFrameWaitMs);
    }
}

void FadeVanishBeam(int from, int to, int step) {
    // The sign of step selects the end test, so one loop serves both fades; both ends are shown.
    // Step must not be 0.
    for (int alpha = from; step > 0 ? alpha <= to : alpha >= to; alpha += step) {
        SetObjectAlphaFactor(kBeam, static_cast<float>(alpha));
        Sync();
        Wait(25);
    }
}

// The enemy turns thin and a tenth taller and rises while the beam narrows.
void ShrinkEnemy(int model, const ModelRest& rest) {
    float s = 100.0f;
    float u = 100.0f;
    float r = 0.0f;
    int w = static_cast<int>(kBeamScale);
    // Only the rise ends the loop. It jumps 8 units after the first frame and then goes 0.5 a
    // frame, 105 frames in total, while the thinning is finished after 16 and the beam's narrowing
    // from 70 to 10 after 60.
    while (r > -60.0f) {
        ScaleObject(model, s, u, s);
        PositionObject(model, rest.x, rest.y, rest.z + r);
        ScaleObject(kBeam, static_cast<float>(w), kBeamLength, static_cast<float>(w));
        Sync();
        Wait(kFrameWaitMs);
        if (s > 20.0f) s -= 5.0f;
        if (u < 110.0f) u += 1.0f;
        r -= r > -2.0f ? 8.0f : 0.5f;
        if (w > 10) w -= 1;
    }
}

// The heroine's model faces her direction at once, ending any turn in progress.
int SquareUpHeroine() {
    ActorRecord& heroine = g_Actors[0];
    const int g = ConvertDirectionToAngle(heroine.direction);
    RotateObjectZ(heroine.objectId, static_cast<float>(g));
    heroine.targetAngle = g;
    // Saved before direction is overwritten on the next line. With targetAngle equal to the
    // model's angle, no turn is left to carry on after the scene.
    heroine.prevDirection = heroine.direction;
    heroine.direction = ConvertAngleToDirection(g);
    return g;
}

void WaitForSteadyFrameRate() {
    Stopwatch wait;
    wait.Reset();
    // Gives up after a second, so a machine that stays below 15 frames per second is not held
    // here.
    while (GetScreenFps() < kSteadyFrameRate && wait.GetElapsed() < kSteadyWaitMs)
        Sync();
}

struct CloseUpPose {
    int addedAngle;
    int height;
    int pitch;
};

// Keyed on raw type numbers, so a new enemy type gets the default view until it is listed. The
// lower camera at -11 and the higher one at -31 tilt to opposite sides of -90 to keep the model in
// view.
CloseUpPose GetEnemyCloseUpPose(int type) {
    switch (type) {
        case 3:
        case 6:
        case 16:
        case 17:
        case 18:
        case 22:
        case 23:
            return {157, -11, -110};
        case 2:
        case 7:
        case 10:
        case 11:
        case 14:
        case 15:
        case 19:
        case 20:
        case 24:
        case 25:
            return {157, -31, -60};
        default:
            return {220, -21, -90};
    }
}

}  // namespace

// Only one turn is added, so both angles must lie within the same 360 degrees. For 0 and 358 the
// two ways are 358 and 2, and the result is 2.
float GetWrappedAngleDistance(float a, float b) {
    float forward = b - a;
    if (forward < 0.0f) forward += 360.0f;
    float backward = a - b;
    if (backward < 0.0f) backward += 360.0f;
    return forward < backward ? forward : backward;
}

void PlaceCameraAtActor(int slot, int angle, float distance, int height, int pitch) {
    if (!IsSlot(slot)) return;
    const ActorRecord& actor = g_Actors[slot];
    PlaceCamera(std::trunc(actor.posX), std::trunc(actor.posY), angle, distance, height, pitch);
}

void MoveCameraToActorCloseUp(int slot) {
    if (!IsSlot(slot)) return;
    const ActorRecord& actor = g_Actors[slot];
    const CloseUpPose pose = GetEnemyCloseUpPose(actor.type);
    const int facing = static_cast<int>(GetObjectAngleZ(actor.objectId));
    const int angle = TruncAngle(static_cast<float>(facing + pose.addedAngle));
    PlaceCameraAtActor(slot, angle, kCloseUpDistance, pose.height, pose.pitch);
}

// Angle offset, distance, height and pitch must match the start of ReturnCameraFromActor, or the
// view jumps when the sweep begins.
void MoveCameraToPlayerCloseUp(int slot) {
    if (!IsSlot(slot)) return;
    const int facing = static_cast<int>(GetObjectAngleZ(g_Actors[slot].objectId));
    const int angle = TruncAngle(static_cast<float>(facing + 220));
    PlaceCameraAtActor(slot, angle, kCloseUpDistance, g_CloseUpCameraHeight, kCloseUpPitch);
}

void ReturnCameraFromActor(int slot) {
    if (!IsSlot(slot)) return;
    const ActorRecord& actor = g_Actors[slot];
    const int angle = TruncAngle(GetObjectAngleZ(actor.objectId) + 220.0f);
    const CameraSweep sweep{angle, static_cast<int>(kCloseUpDistance), g_CloseUpCameraHeight,
                            kCloseUpPitch};
    RunCameraSweep(std::trunc(actor.posX), std::trunc(actor.posY), sweep, 4,
                   SweepEnd::kSnapBelowStep);
}

// Turns at half the rate of ReturnCameraFromActor, 2 degrees a frame, and starts from the fixed
// height rather than the global one.
void ReturnCameraToPlay() {
    const ActorRecord& heroine = g_Actors[0];
    const int angle = TruncAngle(GetObjectAngleZ(heroine.objectId) + 220.0f);
    const CameraSweep sweep{angle, static_cast<int>(kCloseUpDistance), kHeroineCloseUpHeight,
                            kCloseUpPitch};
    RunCameraSweep(std::trunc(heroine.posX), std::trunc(heroine.posY), sweep, 2,
                   SweepEnd::kSnapWithinStep);
}

void PlayActorEntry(int slot) {
    if (!IsSlot(slot)) return;
    if (slot == 0) {
        PlayPlayerEntry(0);
        return;
    }
    const ActorRecord& actor = g_Actors[slot];
    const int model = actor.objectId;
    // Must come before the model is moved 100 units up to wait out of the way; the drop and both
    // skip paths return it to this position.
    const ModelRest rest = ReadModelRest(model);
    PrepareBeam(actor.posX, actor.posY, -50.0f);
    HideObject(kShadowModelBase + slot);
    ShowObject(model);
    MoveCameraToActorCloseUp(slot);
    PositionObject(model, rest.x, rest.y, rest.z - 100.0f);
    PositionObject(kShadowModelBase + slot, rest.x, rest.y, kShadowHeight);
    if (!FadeInEntryBeam()) {
        EndSkippedEntry(model, rest);
        return;
    }
    // The entry sound is still tied to the fall at this point, so a skip has to stop it; a skip
    // during the beam's fade-in comes before the sound starts.
    if (!DropEnemy(model, rest)) {
        StopSound(kEnemyEntrySound);
        EndSkippedEntry(model, rest);
        return;
    }
    FadeOutEntryBeam();
    HideObject(kBeam);
    Sync();
}

void PlayPlayerEntry(int slot) {
    if (!IsSlot(slot)) return;
    const int model = g_Actors[slot].objectId;
    const ModelRest rest = ReadModelRest(model);
    Stopwatch stepTimer;
    MoveCameraToPlayerCloseUp(slot);
    PositionObject(model, rest.x, rest.y, rest.z + 20.0f);
    PositionObject(kShadowModelBase, rest.x, rest.y, kShadowHeight);
    stepTimer.Reset();
    for (int effect : {kEntryEffectA, kEntryEffectB}) {
        PositionObject(effect, rest.x, rest.y, rest.z);
        ShowObject(effect);
    }
    int spin = 0;
    float t = 20.0f;
    bool settling = false;
    for (int frame = 0; frame < kHeroineEntryFrames; ++frame) {
        // The rise is paced by elapsed time and the spinning effects by frames. Confirm is read
        // only on these 100 ms steps.
        if (stepTimer.GetElapsed() >= kHeroineRiseStepMs) {
            PositionObject(model, rest.x, rest.y, rest.z + t);
            AdvanceRise(t, settling);
            stepTimer.Reset();
            if (IsConfirmDown()) g_QuickRestart = 1;
        }
        // Tests the shared flag, not just this scene's own key press, so a skip of an earlier
        // entry also ends this one on its first frame. The follow camera is set directly because
        // the closing sweep is passed over.
        if (g_QuickRestart != 0) {
            PositionObject(model, rest.x, rest.y, rest.z);
            HideObject(kEntryEffectA);
            HideObject(kEntryEffectB);
            FollowActorWithCamera(0);
            Sync();
            return;
        }
        RotateObjectZ(kEntryEffectA, static_cast<float>(spin));
        RotateObjectZ(kEntryEffectB, WrapAngle(static_cast<float>(360 - spin)));
        spin = TruncAngle(static_cast<float>(spin + 1));
        Sync();
        Wait(kFrameWaitMs);
    }
    Sync();
    HideObject(kEntryEffectA);
    HideObject(kEntryEffectB);
    ReturnCameraFromActor(slot);
}

void PlayEnemyVanish(int slot) {
    if (slot <= 0 || slot >= kActorSlots) return;
    ActorRecord& enemy = g_Actors[slot];
    ActorRecord& heroine = g_Actors[0];
    const ModelRest rest = ReadModelRest(enemy.objectId);
    // Read before the heroine is turned toward the enemy, so the follow camera later swings from
    // the angle she had when the scene began.
    const int startAngle = static_cast<int>(GetObjectAngleZ(heroine.objectId));
    if (enemy.balloonKind != kBalloonNone) HideObject(enemy.balloonObject);
    PrepareBeam(enemy.posX, enemy.posY, -20.0f);
    RotateObjectZ(heroine.objectId,
                  GetAngleToPoint(heroine.posX, heroine.posY, enemy.posX, enemy.posY));
    FadeVanishBeam(0, kBeamAlphaTop, kBeamAlphaStep);
    SetActorAnimation(slot, kAnimIdle);
    PlaySound(kVanishSound);
    ShrinkEnemy(enemy.objectId, rest);
    FadeVanishBeam(kBeamAlphaTop, 0, -kBeamAlphaStep);
    // ShrinkEnemy leaves the beam narrow and PrepareBeam does not touch the scale, so the next
    // scene depends on this reset.
    ScaleObject(kBeam, kBeamScale, kBeamLength, kBeamScale);
    // SquareUpHeroine undoes her turn toward the enemy and supplies the angle the camera swings
    // to.
    SwingFollowCamera(startAngle, SquareUpHeroine());
    HideObject(kBeam);
    Sync();
    WaitForSteadyFrameRate();
}
