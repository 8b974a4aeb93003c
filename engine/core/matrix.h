// Matrix and quaternion maths for row vectors (v' = v * M) in the left-handed world of the game.
#pragma once

#include <cmath>

#include "core/state.h"

namespace engine {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// With row vectors the product applies `a` first, then `b`, so swapping the arguments changes the
// result. Elements lie row by row: row 3, column 0 is m[12].
inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    return r;
}

inline Mat4 Translation(const Vec3& t) {
    // A new Mat4 is the identity, so only the elements that differ are written, here and in the
    // builders below.
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

inline Mat4 Scaling(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

inline Mat4 RotationX(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    Mat4 r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

inline Mat4 RotationY(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    Mat4 r;
    // The signs sit opposite to those of the X and Z turns: 90 degrees takes (0, 0, 1) to (1, 0,
    // 0).
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

inline Mat4 RotationZ(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    Mat4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Turns about X, then Y, then Z.
inline Mat4 RotationXYZ(const Vec3& degrees) {
    return Multiply(Multiply(RotationX(degrees.x), RotationY(degrees.y)), RotationZ(degrees.z));
}

// The world matrix of an object: scale (percent), turn, then move.
inline Mat4 ObjectWorld(const Object& object) {
    // 100 percent is a factor of 1. Scaling comes first, so it follows the object's own axes and
    // leaves the position unscaled.
    const Vec3 s{object.scale.x / 100.0f, object.scale.y / 100.0f, object.scale.z / 100.0f};
    return Multiply(Multiply(Scaling(s), RotationXYZ(object.angle)), Translation(object.position));
}

// Expects a unit quaternion, as it doesn't normalise. For example (0, 0.7071, 0, 0.7071) gives
// m[8] = 1 and m[2] = -1, the same as RotationY(90).
inline Mat4 FromQuat(const Quat& q) {
    Mat4 r;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Row-vector form of the rotation.
    r.m[0] = 1 - 2 * (yy + zz);
    r.m[1] = 2 * (xy + wz);
    r.m[2] = 2 * (xz - wy);
    r.m[4] = 2 * (xy - wz);
    r.m[5] = 1 - 2 * (xx + zz);
    r.m[6] = 2 * (yz + wx);
    r.m[8] = 2 * (xz + wy);
    r.m[9] = 2 * (yz - wx);
    r.m[10] = 1 - 2 * (xx + yy);
    return r;
}

inline Quat Slerp(const Quat& a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping `b` takes the shorter way
    // round: a dot of -0.9 becomes 0.9, an arc of about 26 degrees instead of 154.
    if (dot < 0) {
        dot = -dot;
        b = Quat{-b.x, -b.y, -b.z, -b.w};
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations keep the linear weights, since sinTheta would be close to zero as a
    // divisor.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    Quat r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    // Linear weights shorten the result slightly, so it is brought back to unit length for
    // FromQuat.
    if (len > 0) r = Quat{r.x / len, r.y / len, r.z / len, r.w / len};
    return r;
}

// Takes the point's fourth component as 1, so the move row is added, and ignores the matrix's last
// column.
inline Vec3 TransformPoint(const Vec3& v, const Mat4& m) {
    return Vec3{v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + m.m[12],
                v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + m.m[13],
                v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10] + m.m[14]};
}

}  // namespace engine
