/*
 * Does matrix algebra by copying into glm::mat4, computing there and copying back. Both sides
 * store columns one after another, so the sixteen floats carry over in order without a transpose.
 * TRS builds its columns directly instead.
 */
#include "platform/core/math/Matrix4x4.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <ostream>

#include "platform/core/math/Mathf.h"

namespace platform {

Matrix4x4::Matrix4x4(const glm::mat4& g) { std::copy_n(glm::value_ptr(g), 16, m); }

glm::mat4 Matrix4x4::ToGlm() const { return glm::make_mat4(m); }

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each column is the image of a unit axis. With 90 degrees about y and scale.x = 2, the x axis
    // becomes (0, 0, -2).
    const Vector3 xAxis = rotation * Vector3::right() * scale.x;
    const Vector3 yAxis = rotation * Vector3::up() * scale.y;
    const Vector3 zAxis = rotation * Vector3::forward() * scale.z;
    return {Vector4(xAxis, 0.0f), Vector4(yAxis, 0.0f), Vector4(zAxis, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return Matrix4x4(glm::ortho(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    // glm::perspective takes its angle in radians.
    return Matrix4x4(glm::perspective(fieldOfViewDegrees * Mathf::Deg2Rad, aspect, zNear, zFar));
}

// A singular matrix, such as a scale with a zero component, raises no error and gives non-finite
// elements.
Matrix4x4 Matrix4x4::inverse() const { return Matrix4x4(glm::inverse(ToGlm())); }

Matrix4x4 Matrix4x4::transpose() const { return Matrix4x4(glm::transpose(ToGlm())); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 p = *this * Vector4(point, 1.0f);
    // Perspective sets w to -z, so a view-space point at z = -5 is divided by 5; z = 0 has no
    // finite image.
    return p.XYZ() / p.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const { return (*this * Vector4(point, 1.0f)).XYZ(); }

// With w = 0 the translation column is multiplied by zero and drops out.
Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const { return (*this * Vector4(vector, 0.0f)).XYZ(); }

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return Matrix4x4(a.ToGlm() * b.ToGlm()); }

Vector4 operator*(const Matrix4x4& a, Vector4 v) { return Vector4(a.ToGlm() * v.ToGlm()); }

bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return std::equal(a.m, a.m + 16, b.m); }

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    // Prints row by row, although storage is by column, so the text reads as the matrix is usually
    // written.
    for (int row = 0; row < 4; ++row) {
        out << matrix.GetRow(row) << (row < 3 ? "\n" : "");
    }
    return out;
}

}  // namespace platform
