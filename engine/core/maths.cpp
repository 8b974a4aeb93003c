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
    for (int turns = 0; turns < 10000; ++turns) {
        if (degrees >= 360.0f)
            degrees -= 360.0f;
        else if (degrees < 0.0f)
            degrees += 360.0f;
        else
            return degrees;
    }
    return 0.0f;
}

float Sqrt(float value) {
    return std::sqrt(value);
}
float Abs(float value) {
    return std::fabs(value);
}
