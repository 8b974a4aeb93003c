/*
 * Stores the camera's position, angles, range and view rectangle in the shared state and reads
 * them back. PointCamera turns a target into angles from the position held at that moment, so the
 * camera has to be placed first, and moving it later does not keep the aim.
 */
#include "engine/camera.h"

#include <cmath>

#include "core/matrix.h"
#include "core/state.h"

using engine::GetState;

void PositionCamera(float x, float y, float z) {
    GetState().camera.position = engine::Vec3{x, y, z};
}

void PointCamera(float x, float y, float z) {
    engine::Camera& camera = GetState().camera;
    const float dx = x - camera.position.x, dy = y - camera.position.y, dz = z - camera.position.z;
    // The camera looks along its +z: turning about X pitches the view down towards +y, then Y
    // turns it about the vertical axis of the camera's frame.
    const float flat = std::sqrt(dx * dx + dz * dz);
    // From the origin, a target at (0, 10, 10) gives an X angle of -45 and one at (10, 0, 0) a Y
    // angle of 90. A target at the camera's own position gives zero angles.
    camera.angle.x = -std::atan2(dy, flat) / engine::kDegToRad;
    camera.angle.y = std::atan2(dx, dz) / engine::kDegToRad;
    camera.angle.z = 0;
}

void RotateCamera(float x, float y, float z) {
    GetState().camera.angle = engine::Vec3{x, y, z};
}

void SetCameraRange(float nearRange, float farRange) {
    engine::Camera& camera = GetState().camera;
    camera.nearRange = nearRange;
    camera.farRange = farRange;
}

void SetCameraView(int x1, int y1, int x2, int y2) {
    engine::Camera& camera = GetState().camera;
    camera.viewX1 = x1;
    camera.viewY1 = y1;
    camera.viewX2 = x2;
    camera.viewY2 = y2;
}

float GetCameraPositionX() {
    return GetState().camera.position.x;
}
float GetCameraPositionY() {
    return GetState().camera.position.y;
}
float GetCameraPositionZ() {
    return GetState().camera.position.z;
}
float GetCameraAngleX() {
    return GetState().camera.angle.x;
}
float GetCameraAngleY() {
    return GetState().camera.angle.y;
}
float GetCameraAngleZ() {
    return GetState().camera.angle.z;
}
