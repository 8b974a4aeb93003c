#include "engine/maths.h"

#include <cmath>

#include "core/matrix.h"

float Cos(float degrees) {
    return std::cos(degrees * engine::kDegToRad);
}
float Sin(float degrees) {
    return std::sin(degrees * engine::kDegToRad);
}
float Atan2(float a, float b) {
    return std::atan2(a, b) / engine::kDegToRad;
}

float WrapAngle(float degrees) {
    constexpr int kMaxTurns = 10000;
    // The range test comes once more after the last turn: an angle 10000 turns away still wraps.
    for (int turns = 0;; ++turns) {
        if (degrees >= 0.0f && degrees < 360.0f) return degrees;
        if (turns == kMaxTurns) return 0.0f;
        degrees += degrees < 0.0f ? 360.0f : -360.0f;
    }
}

float Sqrt(float value) {
    return std::sqrt(value);
}
float Abs(float value) {
    return std::fabs(value);
}
