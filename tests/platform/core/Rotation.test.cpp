/*
 * Pins down the conventions that the quaternion and matrix code must keep: a left-handed frame
 * with +x right, +y up and +z forward, angles in degrees, products that apply their right factor
 * first, and matrices stored by columns. Most tests run a table of inputs through one operation
 * and compare with values worked out by hand, within a tolerance where rounding is expected. The
 * later matrix tests reuse the quaternion rotations, so a broken AngleAxis shows up in both
 * groups. The projection tests look down -z instead, as their clip-space numbers show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Quaternion.h"

using mathtest::Near;
using mathtest::SameRotation;
using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;

namespace {

// The expected values below rely on these being the unit vectors (1, 0, 0), (0, 1, 0) and (0, 0,
// 1).
const Vector3 kRight = Vector3::right();
const Vector3 kUp = Vector3::up();
const Vector3 kForward = Vector3::forward();

}  // namespace

// The Euler rows pick inputs for which a different order gives a different answer. With Euler(90,
// 90, 0), pitch first turns forward down and the yaw then leaves down alone, giving -up; yaw first
// would give right, which the pitch would leave alone. The two product rows do the same for a * b:
// the right factor reaches the vector first, so swapping the factors changes the result from -up
// to right.
TEST(Quaternion, RotatesVectorsInTheLeftHandedFrame) {
    struct Case {
        const char* id;
        Quaternion rotation;
        Vector3 input;
        Vector3 rotated;
    } cases[] = {
        {"yaw 90 turns forward to the right", Quaternion::AngleAxis(90, kUp), kForward, kRight},
        {"pitch 90 turns forward down", Quaternion::AngleAxis(90, kRight), kForward, -kUp},
        {"roll 90 turns right up", Quaternion::AngleAxis(90, kForward), kRight, kUp},
        {"yaw -90 turns forward to the left", Quaternion::AngleAxis(-90, kUp), kForward, -kRight},
        {"axis length does not matter", Quaternion::AngleAxis(90, kUp * 5.0f), kForward, kRight},
        {"zero axis is the identity", Quaternion::AngleAxis(90, Vector3::zero()), kForward, kForward},
        {"Euler applies z, then x, then y (1)", Quaternion::Euler(90, 90, 0), kForward, -kUp},
        {"Euler applies z, then x, then y (2)", Quaternion::Euler(0, 90, 90), kRight, kUp},
        {"Euler applies z, then x, then y (3)", Quaternion::Euler(90, 0, 90), kRight, kForward},
        {"a * b applies b first", Quaternion::AngleAxis(90, kUp) * Quaternion::AngleAxis(90, kRight), kForward, -kUp},
        {"b * a applies a first", Quaternion::AngleAxis(90, kRight) * Quaternion::AngleAxis(90, kUp), kForward, kRight},
        {"lengths are kept", Quaternion::Euler(30, 60, 10), Vector3(0, 0, 3),
         Quaternion::Euler(30, 60, 10) * kForward * 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(c.rotation * c.input, c.rotated)) << c.id;
    }
}

// Written as a product, the order z, x, y reads backwards: yaw stands on the left and roll on the
// right, because the rightmost factor acts first. The three different angles keep a swapped axis
// or a lost sign from passing by accident.
TEST(Quaternion, EulerIsTheProductOfAxisRotations) {
    const Quaternion expected =
        Quaternion::AngleAxis(-40, kUp) * Quaternion::AngleAxis(25, kRight) * Quaternion::AngleAxis(70, kForward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(25, -40, 70), expected));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(25, -40, 70)), expected));
    EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::Identity());
}

// The angles come back as one canonical triple, so the input is recovered only up to full turns
// and the pitch rule. Each angle is brought into 0 to 360, such as -30 to 330 and 370 to 10. Pitch
// is reported within 90 degrees of level, that is 0 to 90 or 270 to 360. A pitch of 120 therefore
// becomes 180 - 120 = 60, with 180 added to yaw and roll.
TEST(Quaternion, EulerAnglesInvertsEulerWithinZeroTo360) {
    struct Case {
        Vector3 angles;
        Vector3 expected;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 370, -10}, {10, 10, 350}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{-89, -179, -1}, {271, 181, 359}},
        // Pitch beyond 90 has the equivalent form with the other two angles turned by 180.
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const auto& c : cases) {
        // The tolerance is in degrees, and leaves room for the trip through the quaternion and
        // back.
        EXPECT_TRUE(Near(Quaternion::Euler(c.angles).eulerAngles(), c.expected, 1e-3f)) << c.angles;
    }
}

// Wrapping a tiny negative angle by adding 360 is not enough. Floats just below 360 are about 3e-5
// apart, so 360 - 1e-5 rounds to 360 itself and would leave the half-open range. The literal
// 359.99999f rounds to 360 in the same way, before any code runs.
TEST(Quaternion, EulerAnglesStayBelow360ForTinyNegativeAngles) {
    for (const Vector3 angles : {Vector3(0, -1e-5f, 0), Vector3(-1e-5f, 0, -1e-5f), Vector3(0, 359.99999f, 0)}) {
        const Vector3 e = Quaternion::Euler(angles).eulerAngles();
        for (const float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f) << angles;
            // Strictly below: a full turn has to be reported as 0, never as 360.
            EXPECT_LT(a, 360.0f) << angles;
        }
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination can be
// recovered. The test therefore doesn't ask for the original yaw and roll; it checks the pitch and
// that the returned angles build the same rotation again.
TEST(Quaternion, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
    for (const Vector3 angles : {Vector3(90, 30, 0), Vector3(-90, 10, 20), Vector3(90, 0, 45)}) {
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 e = q.eulerAngles();
        // A pitch of -90 is reported as 270, in keeping with the 0 to 360 range.
        EXPECT_NEAR(e.x, angles.x < 0 ? 270.0f : 90.0f, 1e-3f) << angles;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-4f)) << angles << " gave " << e;
    }
}

// Forward fixes where +z goes, and up settles only the roll around it. Neither needs unit length
// or a right angle between them: with forward (1, 0, 0) and up (1, 1, 0), removing the part along
// forward leaves (0, 1, 0), so the result is the plain yaw of 90. A zero forward gives no
// direction to face and yields the identity.
TEST(Quaternion, LookRotationTurnsForwardAndUp) {
    struct Case {
        const char* id;
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    } cases[] = {
        {"forward is the identity", kForward, kUp, Quaternion::Identity()},
        {"right is a yaw of 90", kRight, kUp, Quaternion::AngleAxis(90, kUp)},
        {"back is a yaw of 180", -kForward, kUp, Quaternion::AngleAxis(180, kUp)},
        {"down with forward up is a pitch of 90", -kUp, kForward, Quaternion::Euler(90, 0, 0)},
        {"up toward the right is a roll of -90", kForward, kRight, Quaternion::AngleAxis(-90, kForward)},
        {"forward need not be unit", kRight * 7.0f, kUp, Quaternion::AngleAxis(90, kUp)},
        {"only the perpendicular part of up counts", kRight, Vector3(1, 1, 0), Quaternion::AngleAxis(90, kUp)},
        {"zero forward is the identity", Vector3::zero(), kUp, Quaternion::Identity()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected)) << c.id;
    }
}

// With up parallel to forward, nothing perpendicular is left to fix the roll, and normalising that
// zero remainder would spread NaN. Any roll is accepted here, but the result must be finite enough
// to pass IsNaN and must still face forward. The input of length 2 is compared with its unit
// vector because a rotation keeps lengths.
TEST(Quaternion, LookRotationWithUpAlongForwardStillFaces) {
    for (const Vector3 forward : {kUp, -kUp, Vector3(0, 2, 0)}) {
        const Quaternion q = Quaternion::LookRotation(forward);
        EXPECT_FALSE(q.IsNaN());
        EXPECT_TRUE(Near(q * kForward, forward.Normalized())) << forward;
    }
}

// For a slanted forward, the turned up can't equal world up. It has to be perpendicular to forward
// and still on the upper side, which rules out a frame that is upside down.
TEST(Quaternion, LookRotationOfAnOrthonormalFrame) {
    const Vector3 forward = Vector3(1, 2, 3).Normalized();
    const Quaternion q = Quaternion::LookRotation(forward, kUp);
    EXPECT_TRUE(Near(q * kForward, forward));
    const Vector3 up = q * kUp;
    EXPECT_NEAR(Vector3::Dot(up, forward), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    // The operand order matters: up cross forward is right in this frame, while forward cross up
    // would be left.
    EXPECT_TRUE(Near(q * kRight, Vector3::Cross(kUp, forward).Normalized()));
}

// The conjugate undoes a rotation only for unit quaternions, which Euler supplies; for another
// length the true inverse also divides by the squared length.
TEST(Quaternion, InverseIsTheConjugate) {
    const Quaternion q = Quaternion::Euler(30, 60, 90);
    const Quaternion inv = Quaternion::Inverse(q);
    EXPECT_EQ(inv, Quaternion(-q.x, -q.y, -q.z, q.w));
    EXPECT_TRUE(SameRotation(q * inv, Quaternion::Identity()));
    EXPECT_TRUE(Near(inv * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
}

// A quaternion and its negation are the same rotation, so the sign of the dot must not count. For
// a 270 degree yaw the dot with the identity is cos 135, about -0.707; its absolute value gives 2
// * 45 = 90. A dot of 1.0001 must be clamped, since its arc cosine is NaN. The thousandth of a
// degree has a half-angle cosine about 4e-11 below 1, which a float rounds to 1: an arc cosine of
// that would report 0 and miss by ten times the tolerance.
TEST(Quaternion, AngleIsTwiceTheArcCosineOfTheDot) {
    struct Case {
        const char* id;
        Quaternion a;
        Quaternion b;
        float degrees;
    } cases[] = {
        {"same", Quaternion::Identity(), Quaternion::Identity(), 0},
        {"quarter turn", Quaternion::Identity(), Quaternion::AngleAxis(90, kUp), 90},
        {"270 is 90 the other way", Quaternion::Identity(), Quaternion::AngleAxis(270, kUp), 90},
        {"negated quaternion is the same rotation", Quaternion::AngleAxis(30, kRight),
         Quaternion(-0.0f, -0.0f, -0.0f, -1.0f) * Quaternion::AngleAxis(30, kRight), 0},
        {"between two rotations", Quaternion::AngleAxis(10, kRight), Quaternion::AngleAxis(55, kRight), 45},
        {"dot above one is clamped", Quaternion(0, 0, 0, 1.0001f), Quaternion::Identity(), 0},
        {"half turn", Quaternion::Identity(), Quaternion::AngleAxis(180, kForward), 180},
        {"itself", Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), 0},
        {"a thousandth", Quaternion::Identity(), Quaternion::AngleAxis(0.001f, kUp), 0.001f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-4f) << c.id;
    }
    // Thresholds such as "below 45 degrees" see exactly 45 for a 45 degree turn.
    EXPECT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(45, Vector3(1, 2, 3))), 45.0f);
}

// Clamping can swallow a NaN, because comparisons with it are false and a min or max may then
// return the other operand. Angle must pass the NaN on, so that a bad rotation doesn't read as a
// valid angle.
TEST(Quaternion, AngleOfNaNIsNaN) {
    const float nan = std::nanf("");
    EXPECT_TRUE(std::isnan(Quaternion::Angle(Quaternion(nan, 0, 0, 1), Quaternion::Identity())));
    EXPECT_TRUE(Quaternion(0, nan, 0, 1).IsNaN());
    EXPECT_FALSE(Quaternion::Identity().IsNaN());
}

// The target's sign is chosen so that the path is at most a half turn. Without that, half way to
// the negated quarter turn would be a yaw of -135 instead of 45. For the same reason 270 is
// reached through -90, with -45 at the middle. Values of t outside 0 to 1 stop at the ends and
// don't extrapolate.
TEST(Quaternion, SlerpTakesTheShorterArcAndClampsT) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion quarter = Quaternion::AngleAxis(90, kUp);
    // The same rotation as the quarter turn, but with a negative dot against the identity.
    const Quaternion negated(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
    struct Case {
        const char* id;
        Quaternion b;
        float t;
        Quaternion expected;
    } cases[] = {
        {"half way", quarter, 0.5f, Quaternion::AngleAxis(45, kUp)},
        {"a tenth", quarter, 0.1f, Quaternion::AngleAxis(9, kUp)},
        {"start", quarter, 0, a},
        {"end", quarter, 1, quarter},
        {"t above one is the end", quarter, 2, quarter},
        {"t below zero is the start", quarter, -1, a},
        {"negated target takes the short way", negated, 0.5f, Quaternion::AngleAxis(45, kUp)},
        {"270 goes the 90 way back", Quaternion::AngleAxis(270, kUp), 0.5f, Quaternion::AngleAxis(-45, kUp)},
        {"same rotation", a, 0.5f, a},
    };
    for (const auto& c : cases) {
        const Quaternion result = Quaternion::Slerp(a, c.b, c.t);
        EXPECT_TRUE(SameRotation(result, c.expected)) << c.id << ": " << result;
        // The dot of a quaternion with itself is its squared length, so this checks that each step
        // stays a unit rotation.
        EXPECT_NEAR(Quaternion::Dot(result, result), 1.0f, 1e-5f) << c.id;
    }
}

// The lengths are easy to follow: (1, 1, 1, 1) has length 2 and gives halves, and (0, 3, 0, 4) has
// length 5 and gives 0.6 and 0.8. Length zero can't be divided by and falls back to the identity.
TEST(Quaternion, NormalizeScalesToUnitAndFallsBackToIdentity) {
    EXPECT_EQ(Quaternion::Normalize({1, 1, 1, 1}), Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 2}), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
    EXPECT_EQ(Quaternion(0, 3, 0, 4).Normalized(), Quaternion(0, 0.6f, 0, 0.8f));
}

// The components print in the order x, y, z, w, so the identity ends in its 1.
TEST(Quaternion, PrintsFiveDecimals) {
    EXPECT_EQ(Quaternion::Identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(Quaternion(0.5f, -0.25f, 0, 0.75f).ToString(), "(0.50000, -0.25000, 0.00000, 0.75000)");
}

// An element sits at row + 4 * column, so the translation in column 3 fills m[12] to m[14]. The
// call operator takes the row first: t(0, 3) is m[12]. Row 0 therefore ends in the x translation.
TEST(Matrix4x4, StoresColumnsAndActsOnColumnVectors) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), platform::Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), platform::Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose().GetColumn(0), t.GetRow(0));
    EXPECT_EQ(Matrix4x4(t.ToGlm()), t);
}

// Forward follows the whole chain: scaled by 4 to (0, 0, 4), yawed to (4, 0, 0), then moved to (5,
// 2, 3). MultiplyVector leaves the translation out, so right becomes (2, 0, 0) and then (0, 0,
// -2).
TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::AngleAxis(90, kUp), {2, 3, 4});
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(kForward), Vector3(4 + 1, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyPoint(kUp), Vector3(1, 5, 3)));
    EXPECT_TRUE(Near(m.MultiplyVector(kRight), Vector3(0, 0, -2)));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(Vector3(5, 2, 3)), kForward));
    const Matrix4x4 product = m * m.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], Matrix4x4::Identity().m[i], 1e-5f) << i;
    }
}

// Forward shows the difference. Rotating first gives (1, 0, 0), which the move takes to (2, 0, 0);
// moving first gives (1, 0, 1), which the yaw takes to (1, 0, -1).
TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
    const Matrix4x4 translate = Matrix4x4::Translate({1, 0, 0});
    const Matrix4x4 rotate = Matrix4x4::Rotate(Quaternion::AngleAxis(90, kUp));
    EXPECT_TRUE(Near((translate * rotate).MultiplyPoint3x4(kForward), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near((rotate * translate).MultiplyPoint3x4(kForward), Vector3(1, 0, -1)));
    EXPECT_TRUE(Near((Matrix4x4::Scale({2, 3, 4}) * platform::Vector4(1, 1, 1, 1)).XYZ(), Vector3(2, 3, 4)));
}

// The view looks along -z, so near and far are distances and the points lie at z = -0.1 and z =
// -10. At the far plane, depth is (2 * 10 - 10.1) / 9.9 = 1; at the near plane it is (0.2 - 10.1)
// / 9.9 = -1.
TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    const Matrix4x4 m = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    EXPECT_FLOAT_EQ(m(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(m(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(m(2, 2), -2.0f / 9.9f);
    EXPECT_FLOAT_EQ(m(2, 3), -10.1f / 9.9f);
    EXPECT_FLOAT_EQ(m(3, 3), 1.0f);
    EXPECT_TRUE(Near(m.MultiplyPoint({2, 1, -10}), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(m.MultiplyPoint({-2, -1, -0.1f}), Vector3(-1, -1, -1)));
}

// The angle is vertical: tan 45 = 1 gives m(1, 1) = 1, and the aspect of 2 halves m(0, 0). The -1
// in the bottom row makes w equal to -z, and MultiplyPoint divides by it. At z = -100, depth is
// (10100 - 200) / 99 = 100, and 100 / 100 = 1.
TEST(Matrix4x4, PerspectiveMapsNearAndFarOntoTheClipCube) {
    const Matrix4x4 m = Matrix4x4::Perspective(90, 2, 1, 100);
    EXPECT_FLOAT_EQ(m(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(m(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(m(2, 2), -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(m(2, 3), -200.0f / 99.0f);
    EXPECT_EQ(m(3, 2), -1.0f);
    EXPECT_EQ(m(3, 3), 0.0f);
    EXPECT_TRUE(Near(m.MultiplyPoint({2, 1, -1}), Vector3(1, 1, -1)));
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, -100}), Vector3(0, 0, 1), 1e-4f));
}
