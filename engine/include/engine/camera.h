// Camera 0. Angles are degrees, turned about X, then Y, then Z; the camera looks along its +z.
#pragma once

void PositionCamera(float x, float y, float z);
// Turns the camera to look at the point.
void PointCamera(float x, float y, float z);
void RotateCamera(float x, float y, float z);
// Near and far clipping distances.
void SetCameraRange(float nearRange, float farRange);
// The screen rectangle of the 3D pass only: (0, 0, 1, 1) hides the 3D view behind full-screen
// 2D; 2D and sprites always cover the whole screen. A new rectangle ends a view kept without the
// backdrop (see DisableBackdrop).
void SetCameraView(int x1, int y1, int x2, int y2);
float GetCameraPositionX();
float GetCameraPositionY();
float GetCameraPositionZ();
float GetCameraAngleX();
float GetCameraAngleY();
float GetCameraAngleZ();
