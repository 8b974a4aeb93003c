// Degree-based maths.
#pragma once

float Cos(float degrees);
float Sin(float degrees);
// atan2(a, b) in degrees: called as Atan2(dx, dy), 0 points along +y and 90 along +x.
float Atan2(float a, float b);
// Brings an angle into [0, 360) by whole turns; 0 when 10000 turns do not suffice.
float WrapAngle(float degrees);
float Sqrt(float value);
float Abs(float value);
