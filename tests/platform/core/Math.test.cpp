/*
 * Pins the numeric conventions of the math types: rounding, clamping, angle wrapping, the
 * direction of the cross product, rectangle edges and printed text. Equality of vectors and
 * colours has no tolerance, so EXPECT_EQ on them demands the exact value. Where rounding may shift
 * the last digits, the tests use EXPECT_FLOAT_EQ or Near instead. Cases that share a rule sit in
 * tables whose failure message names the input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Color32.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/core/math/Vector4.h"

using mathtest::Near;
using platform::Color;
using platform::Color32;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
namespace Mathf = platform::Mathf;

// A half goes to the even neighbour: 1.5 and 2.5 both give 2, and -0.5 gives 0. Adding 0.5 and
// truncating would turn 2.5 into 3.
TEST(Mathf, RoundToIntSendsHalvesToEven) {
    struct Case {
        float value;
        int rounded;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2},   {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0},  {7.0f, 7},   {-0.4999f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(Mathf::RoundToInt(12.5), 12);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
}

TEST(Mathf, ClampAndLerpStayInRange) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    // Lerp limits t to 0..1, so 3 acts as 1 and -3 as 0. LerpUnclamped goes on past the end: 2 +
    // (4 - 2) * 2 = 6.
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -3.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal bounds would mean a division by zero; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
}

// The tolerance grows with the values: 0.5 apart counts as equal at a million, while 0.00001 apart
// does not at 1. Beside zero it all but vanishes, so even 1e-30 differs from 0.
TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

// DeltaAngle gives the shortest signed turn, above -180 and up to 180. From 10 to 350 is 340, less
// a full turn -20. A half turn is reported as 180 in either direction, as 0 to -180 shows.
TEST(Mathf, AnglesWrap) {
    struct Case {
        float current;
        float target;
        float delta;
    } deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {0, 540, 180},
                  {0, -180, 180}, {0, 1080, 0},  {90, -90, 180}, {-45, 45, 90}};
    for (const auto& c : deltas) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    }
    // Wraps into 0 up to but not including the length. A plain fmod would keep the sign and give
    // -1 here.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720, 360), 0);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(2.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(180 * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180);
    // Zero counts as positive.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
    // A step longer than the remaining distance stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
}

TEST(Vector3, CrossIsLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. Swapping the operands flips
    // the sign, as up and right show above.
    EXPECT_EQ(Vector3::Cross({1, 2, 3}, {4, 5, 6}), Vector3(-3, 6, -3));
}

TEST(Vector3, LengthsDistancesAndDirections) {
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_EQ(Vector3(0, 3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector3(0, 3, 4).SqrMagnitude(), 25.0f);
    EXPECT_TRUE(Near(Vector3(0, 3, 4).Normalized(), Vector3(0, 0.6f, 0.8f)));
    // A vector this short gives zero instead of a unit vector blown up from a tiny length.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3(1, 1, 0)), 45.0f);
    // The zero vector has no direction, so the angle is set to 0 where the formula would divide by
    // zero.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // The normal need not have unit length: the part along (0, 2, 0) is 4 / 4 = 1 times the
    // normal, and removing it leaves (1, 0, 3).
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
}

TEST(Vector3, LerpClampsT) {
    const Vector3 a(0, 0, 0), b(2, 4, 8);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(0.5f, 1, 2));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(4, 8, 16));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 1.5f), Vector2(2, 4));
    EXPECT_EQ(Vector4::Lerp({}, {2, 4, 6, 8}, 0.5f), Vector4(1, 2, 3, 4));
}

TEST(Vector3, OperatorsAndExactEquality) {
    EXPECT_EQ(Vector3(1, 2, 3) + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(Vector3(1, 2, 3) - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(Vector3(1, 2, 3) * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 6) / 2.0f, Vector3(1, 2, 3));
    EXPECT_EQ(-Vector3(1, -2, 3), Vector3(-1, 2, -3));
    // Neighbouring floats already make vectors unequal. The exact comparison of vectors expected
    // of ReactiveProperty in its own tests follows the same rule.
    EXPECT_NE(Vector3(1, 0, 0), Vector3(std::nextafter(1.0f, 2.0f), 0, 0));
    EXPECT_NE(Vector2(0, 1), Vector2(0, std::nextafter(1.0f, 0.0f)));
    EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 0));
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(1, 2, 3).XY(), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).XYZ(), Vector3(1, 2, 3));
}

TEST(Vector3, PrintsTwoDecimals) {
    // 0.375 is an exact tie between 0.37 and 0.38 and prints as 0.38.
    EXPECT_EQ(Vector3(1, -2.5f, 0.375f).ToString(), "(1.00, -2.50, 0.38)");
    EXPECT_EQ(Vector2(139.6917f, 35.6895f).ToString(), "(139.69, 35.69)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
}

// The constructor takes a corner and a size, MinMaxRect two corners. Here xMax is 1 + 3 = 4, yMax
// is 2 + 4 = 6 and the centre is (1 + 1.5, 2 + 2).
TEST(Rect, EdgesCentreAndMinMax) {
    const Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMax(), 6.0f);
    EXPECT_EQ(r.center(), Vector2(2.5f, 4.0f));
    EXPECT_EQ(r.size(), Vector2(3, 4));
    EXPECT_EQ(r.position(), Vector2(1, 2));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), r);
    EXPECT_EQ(r.ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

// With the maximum edges left out, a point on the border between two adjoining rectangles belongs
// to one of them only.
TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    const Rect r(0, 0, 2, 1);
    struct Case {
        Vector2 point;
        bool inside;
    } cases[] = {{{0, 0}, true},           {{1, 0.5f}, true},        {{2, 0.5f}, false}, {{1, 1}, false},
                 {{-0.001f, 0.5f}, false}, {{1.999f, 0.999f}, true}, {{2, 1}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    }
    // A negative size puts the maximum below the minimum, so no point can lie between them.
    EXPECT_FALSE(Rect(0, 0, -1, -1).Contains({-0.5f, -0.5f}));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r(0, 0, 2, 2);
    struct Case {
        const char* id;
        Rect other;
        bool overlaps;
    } cases[] = {
        {"crossing", {1, 1, 2, 2}, true},
        {"inside", {0.5f, 0.5f, 1, 1}, true},
        {"around", {-1, -1, 4, 4}, true},
        {"touching the right edge", {2, 0, 1, 1}, false},
        {"touching the top edge", {0, 2, 1, 1}, false},
        {"apart", {3, 3, 1, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.id;
        // Overlap is symmetric, so each case is asked both ways round.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.id << " (reversed)";
    }
}

TEST(Color, LerpAndNamedColours) {
    // Black is opaque, so alpha stays 1 while the other channels meet halfway.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), -1.0f), Color::clear());
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::gray(), Color::grey());
    EXPECT_EQ(Color::white().WithAlpha(0.25f), Color(1, 1, 1, 0.25f));
    EXPECT_NE(Color(1, 1, 1, 1), Color(1, 1, 1, std::nextafter(1.0f, 0.0f)));
    EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST(Color32, ConvertsToAndFromFloatChannels) {
    // Channels are limited to 0..1 and then scaled by 255: 0.5 gives 127.5, rounded to 128, and
    // the alpha of 2 gives 255.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 2)), Color32(255, 128, 0, 255));
    EXPECT_EQ(Color32(Color(-1, 0.2f, 1, 0)), Color32(0, 51, 255, 0));
    // NaN becomes 0. It has to be caught before the conversion, since casting it to an integer is
    // undefined.
    EXPECT_EQ(Color32(Color(std::nanf(""), 0, 0, 1)), Color32(0, 0, 0, 255));
    EXPECT_EQ(Color32(255, 0, 51, 0).ToColor(), Color(1, 0, 0.2f, 0));
    // Bytes survive the way to float and back, which rounding ensures and truncation might not.
    EXPECT_EQ(Color32(Color32(12, 34, 56, 78).ToColor()), Color32(12, 34, 56, 78));
}
