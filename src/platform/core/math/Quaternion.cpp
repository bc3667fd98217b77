/*
 * Builds, converts and applies rotations. Euler and AngleAxis share one half-angle helper, while
 * LookRotation builds an orthonormal basis and falls back on FromToRotation when `up` gives no
 * side axis. The angle conversions work in double and narrow to float at the end. Zero-length
 * input gives the identity, or zero angles, instead of dividing by zero.
 */
#include "platform/core/math/Quaternion.h"

#include <cmath>
#include <glm/mat3x3.hpp>
#include <numbers>
#include <ostream>

#include "platform/core/CompositeFormat.h"

namespace platform {

namespace {

constexpr double kRad2Deg = 180.0 / std::numbers::pi;
constexpr double kDeg2Rad = std::numbers::pi / 180.0;

// The axis must have unit length, or the result is not a unit quaternion. 90 degrees about y gives
// about (0, 0.7071, 0, 0.7071).
Quaternion HalfAngleAbout(double degrees, double ax, double ay, double az) {
    const double half = degrees * kDeg2Rad * 0.5;
    const double s = std::sin(half);
    return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
            static_cast<float>(std::cos(half))};
}

// Degrees wrapped into [0, 360), also after rounding to float.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    // A tiny negative angle such as -1e-9 wraps to just under 360 and rounds up to 360.0f, which
    // would break the half-open range.
    return result >= 360.0f ? 0.0f : result;
}

// q and -q are the same rotation; this picks the one whose w is not negative, giving LookRotation
// a consistent sign.
Quaternion PositiveW(Quaternion q) { return q.w < 0.0f ? Quaternion(-q.x, -q.y, -q.z, -q.w) : q; }

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // The rightmost factor acts first. eulerAngles decomposes this exact order, so the two must
    // change together.
    return HalfAngleAbout(y, 0, 1, 0) * HalfAngleAbout(x, 1, 0, 0) * HalfAngleAbout(z, 0, 0, 1);
}

// With R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] / R[2][2] = tan y, R[1][0] / R[1][1] = tan z.
Vector3 Quaternion::eulerAngles() const {
    // The matrix entries below hold only for a unit quaternion, so the length is divided out
    // first.
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0 || std::isnan(n)) return Vector3::zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    const double m12 = 2.0 * (qy * qz - qw * qx);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const double sinX = std::fmax(-1.0, std::fmin(1.0, -m12));
    const double ex = std::asin(sinX);
    double ey = 0.0, ez = 0.0;
    // Near x = 90 or 270 degrees both arguments of each atan2 approach zero, so y and z cannot be
    // told apart. Euler(90, 30, 10) comes back as about (90, 20, 0), which is the same rotation.
    if (std::fabs(sinX) < 1.0 - 1e-9) {
        ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
        ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all into y.
        ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (length < 1e-12) return Identity();
    return HalfAngleAbout(degrees, axis.x / length, axis.y / length, axis.z / length);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::zero()) return Identity();
    // The operand order fixes the handedness: up (0, 1, 0) and forward (0, 0, 1) give right (1, 0,
    // 0). Swapping them would mirror the basis, which no quaternion can represent.
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    const Vector3 u = Vector3::Cross(f, r);
    const glm::mat3 columns(r.ToGlm(), u.ToGlm(), f.ToGlm());
    return PositiveW(Normalize(Quaternion(glm::quat_cast(columns))));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // For opposite directions the cross product vanishes and fixes no axis, so any perpendicular
    // one serves. If a lies along x, its cross product with right is also near zero, and up is
    // used instead.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // (a x b, 1 + a.b) is the half-angle quaternion scaled by twice the half-angle's cosine, so
    // normalizing suffices without trigonometry. From +x to +y it is (0, 0, 1, 1), which becomes
    // 90 degrees about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

// 2 acos(min(|a.b|, 1)) loses all precision near zero in float (a rotation compared with itself gives 0.04
// degrees), so the same angle is taken as 2 atan2(|v|, |w|) of the rotation between them, in double.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Conjugates a, so the product below is the rotation that leads from a to b.
    const double ax = -a.x, ay = -a.y, az = -a.z, aw = a.w;
    const double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
    const double ry = aw * b.y + ay * b.w + az * b.x - ax * b.z;
    const double rz = aw * b.z + az * b.w + ax * b.y - ay * b.x;
    const double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
    // The absolute value treats q and -q as one rotation and keeps the result within [0, 180].
    return static_cast<float>(2.0 * std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw)) * kRad2Deg);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    // glm's slerp already takes the shorter arc.
    return Normalize(Quaternion(glm::slerp(a.ToGlm(), b.ToGlm(), Mathf::Clamp01(t))));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float magnitude = std::sqrt(Dot(q, q));
    // Written as a negated >= so that a NaN magnitude also yields the identity.
    if (!(magnitude >= 1e-12f)) return Identity();
    return {q.x / magnitude, q.y / magnitude, q.z / magnitude, q.w / magnitude};
}

bool Quaternion::IsNaN() const { return std::isnan(x) || std::isnan(y) || std::isnan(z) || std::isnan(w); }

std::string Quaternion::ToString() const {
    return "(" + FormatArg(x).ToString("F5") + ", " + FormatArg(y).ToString("F5") + ", " + FormatArg(z).ToString("F5") +
           ", " + FormatArg(w).ToString("F5") + ")";
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // Expands the quaternion's rotation matrix and applies it. It assumes a unit q; any other
    // length would distort the vector as well as turn it.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) { return out << q.ToString(); }

}  // namespace platform
