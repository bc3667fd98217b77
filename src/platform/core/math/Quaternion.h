#pragma once

#include <glm/gtc/quaternion.hpp>
#include <iosfwd>
#include <string>

#include "platform/core/math/Vector3.h"

namespace platform {

// A rotation as a unit quaternion (x, y, z, w) in the left-handed scene frame (x right, y up, z forward).
// a * b applies b first, then a. Euler angles are degrees applied z, then x, then y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    explicit Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    glm::quat ToGlm() const { return glm::quat(w, x, y, z); }

    // Rotates by z about the z axis, then by x about the x axis, then by y about the y axis (degrees).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    // The inverse of Euler: each angle in [0, 360).
    Vector3 eulerAngles() const;

    // A rotation by `degrees` about `axis`; the identity for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Turns +z onto `forward` and +y onto the part of `up` perpendicular to it. The identity for a zero forward;
    // when `up` is parallel to `forward`, the shortest rotation from +z onto `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The shortest rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // The conjugate, which inverts a unit quaternion.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The angle of the rotation between a and b in degrees, 2 acos(min(|a.b|, 1)); NaN when either holds NaN.
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The unit quaternion in the same direction; the identity for a (nearly) zero one.
    static Quaternion Normalize(Quaternion q);
    Quaternion Normalized() const { return Normalize(*this); }

    bool IsNaN() const;

    // "(x, y, z, w)" with five decimals.
    std::string ToString() const;

    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates the vector.
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Exact, component by component.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace platform
