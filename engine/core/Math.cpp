#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value a hair below 360 can round to 360 after the addition.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 unit = Normalized(axis);
    if (SqrMagnitude(unit) == 0.0f) return QuaternionIdentity();
    return glm::angleAxis(glm::radians(degrees), unit);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    // R = Ry * Rx * Rz, worked out in double: near straight up or down the yaw and roll terms
    // shrink with cos(pitch), and float rounding there would turn the rotation visibly.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));  // indexed [column][row]
    const double r12 = m[2][1];
    const double cosPitch = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    double x = std::atan2(-r12, cosPitch);
    double y;
    double z;
    if (cosPitch > 1e-9) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    return {Wrap360(static_cast<float>(glm::degrees(x))), Wrap360(static_cast<float>(glm::degrees(y))),
            Wrap360(static_cast<float>(glm::degrees(z)))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (SqrMagnitude(f) == 0.0f) return QuaternionIdentity();
    Vector3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Forward is parallel to up: any right angle will do, pick one that is stable.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

Vector3 Normalized(const Vector3& v) {
    float length = std::sqrt(SqrMagnitude(v));
    if (length < 1e-7f) return Vec3::zero;
    return v / length;
}

}  // namespace engine
