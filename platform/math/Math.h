#pragma once
// Vector, rotation and colour arithmetic for the game: thin names over glm.
//
// World space: y points up; a level's steps follow one another towards decreasing z.
// Rotations are unit quaternions; Euler angles are in degrees, applied z, then x, then y
// (yaw last), so Euler(0, 180, 0) faces the opposite way to Euler(0, 0, 0).

#include <cmath>
#include <cstdint>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline constexpr Vector3 Forward() {
    return {0, 0, 1};
}
inline constexpr Vector3 Up() {
    return {0, 1, 0};
}
inline constexpr Vector3 Right() {
    return {1, 0, 0};
}
inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

inline float Length(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return Length(a - b);
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

// The unit vector along v, or zero for a vector too short to have a direction.
inline Vector3 Normalized(const Vector3& v) {
    const float len = Length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

// Rotation from degrees, applied about z, then x, then y.
inline Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * kDegToRad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * kDegToRad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * kDegToRad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

// Degrees (each in [0, 360)) of a rotation, the inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);

// Rotation whose forward (+z) is along `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());

// Turns `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace math
}  // namespace platform
