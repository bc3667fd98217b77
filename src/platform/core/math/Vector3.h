/*
 * Provides 3D float arithmetic plus the geometric helpers built on it: lengths, interpolation,
 * cross product, angles and projection onto a plane. Values are passed by copy, and only the
 * compound assignment operators modify an existing vector. The helpers that divide by a length
 * first test for a nearly zero one and return a fixed fallback. Widening from Vector2 and
 * conversion from glm are explicit, so a change of type shows at the call.
 */
#pragma once

#include <cmath>
#include <glm/vec3.hpp>
#include <iosfwd>
#include <string>

#include "platform/core/math/Mathf.h"
#include "platform/core/math/Vector2.h"

namespace platform {

// A 3D vector of floats in the scene's left-handed frame (x right, y up, z forward); equality is exact.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // With z left out, {x, y} gives a vector in the z = 0 plane.
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    explicit constexpr Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}
    explicit constexpr Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr glm::vec3 ToGlm() const { return {x, y, z}; }
    // The x and y components.
    constexpr Vector2 XY() const { return {x, y}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The unit vector in this direction, or zero for a (nearly) zero vector.
    Vector3 Normalized() const {
        const float m = Magnitude();
        // For (0, 3, 4) m is 5 and the result is (0, 0.6, 0.8); at or below the threshold the
        // division is skipped.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Swapping a and b flips the sign of the result, and parallel inputs give zero, so such a
        // result cannot serve as a direction.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // The unsigned angle between two directions in degrees; 0 when either is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        // One root of the product stands for the product of both lengths. For (1, 0, 0) and (1, 1,
        // 0) it is about 1.414, the cosine about 0.707 and the angle 45 degrees.
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN, hence the
        // clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // v without its component along the plane's normal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        // Dividing by the squared length means the normal need not be a unit vector: v (1, 2, 3)
        // with normal (0, 2, 0) gives 4 / 4 = 1, and subtracting (0, 2, 0) leaves (1, 0, 3).
        const float sqrMag = planeNormal.SqrMagnitude();
        // A normal this short defines no plane, so v comes back unchanged.
        if (sqrMag < Mathf::Epsilon) return v;
        return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
    }

    // "(x, y, z)" with two decimals.
    std::string ToString() const;

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace platform
