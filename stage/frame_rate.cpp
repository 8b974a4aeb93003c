#include "stage/frame_rate.h"

#include <climits>
#include <cmath>

#include "engine/engine.h"
#include "stage/actors.h"
#include "stage/maze.h"

namespace {

constexpr float kCameraDistance = 30.0f;
// The heroine models' height (-21.5) and 30 more above it.
constexpr float kCameraHeight = -51.5f;
constexpr float kCameraPitch = -60.0f;

}  // namespace

float ScaleStepToFrameRate(float step) {
    int fps = GetScreenFps();
    if (fps == 0 || fps > 60) fps = 60;
    if (fps < 30) fps = 30;
    // The product is formed in double, so that the speed table's floats keep their exact value:
    // the float nearest 0.7 times 10 lies just below 7, and a speed of 0.7 moves 0.6 a frame.
    const double tenths = std::trunc(60.0 / fps * static_cast<double>(step) * 10.0);
    return static_cast<float>(tenths / 10.0);
}

int ScaleByFrameRate(float x) {
    float fps = static_cast<float>(GetScreenFps());
    if (fps == 0.0f) fps = 60.0f;
    if (fps <= 30.0f) fps = 30.0f;
    float r = 60.0f / fps * x;
    if (r > 100.0f) r = 100.0f;
    // Guards the conversion against values no caller passes.
    if (std::isnan(r)) return 0;
    if (r < static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

void SetObjectSpeedScaled(int object, float speed) {
    SetObjectSpeed(object, static_cast<float>(ScaleByFrameRate(speed)));
}

void FollowActorWithCameraAt(int slot, int angle) {
    if (slot < 0 || slot >= kActorSlots) return;
    const ActorRecord& actor = g_Actors[slot];
    // Whole units: the camera moves in steps of one unit while the actor walks smoothly.
    const float ax = std::trunc(actor.posX);
    const float ay = std::trunc(actor.posY);
    float ox = 0.0f;
    float oy = -kCameraDistance;
    RotatePoint2D(ox, oy, static_cast<float>(angle));
    PositionCamera(ax + ox, ay + oy, kCameraHeight);
    RotateCamera(kCameraPitch, 0.0f, GetAngleToPoint(ax + ox, ay + oy, ax, ay));
}

void FollowActorWithCamera(int slot) {
    if (slot < 0 || slot >= kActorSlots) return;
    const int angle = static_cast<int>(GetObjectAngleZ(g_Actors[slot].objectId));
    FollowActorWithCameraAt(slot, angle);
}
