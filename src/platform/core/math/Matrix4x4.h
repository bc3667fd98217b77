#pragma once

#include <glm/mat4x4.hpp>
#include <iosfwd>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "platform/core/math/Vector4.h"

namespace platform {

// A 4x4 float matrix stored column by column (m[column * 4 + row]), acting on column vectors: M * v.
// Projections follow OpenGL clip space: view space looks down -z, depth maps to [-1, 1].
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // From its four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}
    explicit Matrix4x4(const glm::mat4& g);

    static constexpr Matrix4x4 Identity() { return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; }
    static constexpr Matrix4x4 zero() { return {}; }

    glm::mat4 ToGlm() const;

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset) { return TRS(offset, Quaternion::Identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::zero(), Quaternion::Identity(), scale); }

    // glOrtho: maps the box [left, right] x [bottom, top] x [-near, -far] onto the clip cube.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // gluPerspective with the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    // A point through the full matrix, divided by the resulting w (projections).
    Vector3 MultiplyPoint(Vector3 point) const;
    // A point through the affine part only (faster, for transforms).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // A direction through the 3x3 part, without translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace platform
