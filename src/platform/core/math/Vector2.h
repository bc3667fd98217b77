/*
 * Provides 2D float arithmetic as a small value type that is passed around by copy. The compound
 * operators change a vector in place and the two-operand arithmetic is built on them. Magnitude
 * and Distance both rest on SqrMagnitude, which skips the square root when only an ordering of
 * lengths is needed. Conversion from glm has to be spelled out, and ToGlm goes the other way.
 */
#pragma once

#include <cmath>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <string>

#include "platform/core/math/Mathf.h"

namespace platform {

// A 2D vector of floats; equality is exact, component by component.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    explicit constexpr Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr glm::vec2 ToGlm() const { return {x, y}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The unit vector in this direction, or zero for a (nearly) zero vector.
    Vector2 Normalized() const {
        const float m = Magnitude();
        // For (3, 4) m is 5 and the result is (0.6, 0.8). A NaN length fails the comparison too,
        // so it also gives zero.
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not limited here: from (0, 0) to (8, 4), 0.25 gives (2, 1) and 1.5 overshoots to (12,
    // 6).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

    // "(x, y)" with two decimals.
    std::string ToString() const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    // The argument is a copy, so v += v reads the old values; the commas run left to right and the
    // expression yields this vector.
    constexpr Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
    // a is already a copy, so changing it leaves the caller's operand alone.
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return a -= b; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace platform
