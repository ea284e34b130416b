#include "platform/math/Math.h"

#include <algorithm>

namespace platform::math {
namespace {

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0)
        d += 360.0f;
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}

}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of qy * qx * qz (rotation matrix R = Ry * Rx * Rz).
    const glm::mat3 m = glm::mat3_cast(q);
    // glm matrices are column-major: m[col][row].
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (Length(f) == 0)
        return Identity();
    Vector3 r = Normalized(Cross(up, f));
    if (Length(r) == 0)
        r = Normalized(Cross(Vector3(0, 0, 1), f));
    if (Length(r) == 0)
        r = Vector3(1, 0, 0);
    const Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation's parts stays precise for tiny angles, where acos does not.
    const Quaternion r = glm::inverse(a) * b;
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * kRadToDeg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f || maxDegrees >= angle)
        return to;
    if (maxDegrees <= 0)
        return from;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

}  // namespace platform::math
