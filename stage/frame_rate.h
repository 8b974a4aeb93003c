// Scaling of per-frame quantities to the measured frame rate, and the camera that follows an
// actor from behind.
#pragma once

// The distance to move this frame for a step given at 60 frames a second: the rate is held to
// 30..60 (0, before the first measurement, counts as 60) and the result is cut to whole tenths.
float ScaleStepToFrameRate(float step);
// An animation speed in percent given at 60 frames a second: rates of 30 or less count as 30
// (0 as 60), there is no upper bound, and the result is capped at 100 and cut to a whole percent.
int ScaleByFrameRate(float x);
// SetObjectSpeed with the speed scaled by ScaleByFrameRate.
void SetObjectSpeedScaled(int object, float speed);

// Places camera 0 30 units behind the actor, by the heading its model shows, 51.5 units above
// the floor, pitched down toward it.
void FollowActorWithCamera(int slot);
// The same with a given heading in degrees.
void FollowActorWithCameraAt(int slot, int angle);
