/*
 * Provides 4D float arithmetic in which w is treated like any other component: it counts in
 * lengths, dot products, scaling and equality. Distance and LerpUnclamped are composed from the
 * arithmetic operators, which in turn rest on the compound assignments. Converting to or from
 * Vector3 adds or drops w without dividing by it.
 */
#pragma once

#include <cmath>
#include <glm/vec4.hpp>
#include <iosfwd>
#include <string>

#include "platform/core/math/Mathf.h"
#include "platform/core/math/Vector3.h"

namespace platform {

// A 4D vector of floats (homogeneous points, shader parameters); equality is exact.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // w defaults to 0, which in homogeneous coordinates marks a direction that translation does
    // not move; pass 1 for a point.
    explicit constexpr Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
    explicit constexpr Vector4(const glm::vec4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr glm::vec4 ToGlm() const { return {x, y, z, w}; }
    // Drops w as it is. A projected point needs its division by w before this call.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The unit vector in this direction, or zero for a (nearly) zero vector.
    Vector4 Normalized() const {
        const float m = Magnitude();
        // w is part of the length: (1, 1, 1, 1) has m = 2 and becomes (0.5, 0.5, 0.5, 0.5).
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // With t outside [0, 1] the result runs past a or b on the same line; Lerp clamps t first and
    // so stays between them.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

    // "(x, y, z, w)" with two decimals.
    std::string ToString() const;

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    constexpr Vector4& operator-=(Vector4 o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
    // s is a copy, so v /= v.x divides the later components by the old x, not by the new 1.
    constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return a += b; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return a -= b; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace platform
