/*
 * Helpers for EXPECT_TRUE that compare vectors and rotations component by component within a
 * tolerance and print both values on failure.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"

namespace mathtest {

// Absolute, not relative: from 128 upwards neighbouring floats are about 0.000015 apart, so there
// only equal components pass.
inline constexpr float kTolerance = 1e-5f;

inline testing::AssertionResult Near(const platform::Vector3& actual, const platform::Vector3& expected,
                                     float tolerance = kTolerance) {
    const platform::Vector3 d = actual - expected;
    // A NaN component fails, because comparisons with NaN are false.
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not " << expected;
}

// The same rotation: q and -q are equal.
inline testing::AssertionResult SameRotation(const platform::Quaternion& actual, const platform::Quaternion& expected,
                                             float tolerance = kTolerance) {
    // A negative dot product means opposite signs, so actual is flipped first: (0, 0, 0, -1) then
    // matches (0, 0, 0, 1).
    const float sign = platform::Quaternion::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(actual.x * sign - expected.x) <= tolerance && std::fabs(actual.y * sign - expected.y) <= tolerance &&
        std::fabs(actual.z * sign - expected.z) <= tolerance && std::fabs(actual.w * sign - expected.w) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not the rotation " << expected;
}

}  // namespace mathtest
