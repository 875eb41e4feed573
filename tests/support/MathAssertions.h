#pragma once

// Near-equality of vectors, rotations and colours, as predicates for EXPECT_TRUE and ASSERT_TRUE:
//
//     EXPECT_TRUE(VecNear(t.Position(), Vec3(1, 2, 3), 1e-4f)) << "after the move";
//
// A failure prints both values and how far apart they are.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl::test {

// The straight-line distance between a and b is at most `tolerance`.
[[nodiscard]] inline ::testing::AssertionResult VecNear(const Vec3& a, const Vec3& b,
                                                        float tolerance = 1e-4f) {
    const float distance = glm::length(a - b);
    if (distance <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") and (" << b.x << ", " << b.y << ", " << b.z
           << ") are " << distance << " apart, more than " << tolerance;
}

// a and b turn by the same rotation to within `degrees`; q and -q are the same rotation. The angle is
// worked out in double precision from the turn between them, so it resolves far below 0.01 degrees.
[[nodiscard]] inline ::testing::AssertionResult RotationNear(const Quat& a, const Quat& b,
                                                             float degrees = 0.01f) {
    const glm::dquat da(a.w, a.x, a.y, a.z);
    const glm::dquat db(b.w, b.x, b.y, b.z);
    const double lengths = glm::length(da) * glm::length(db);
    auto print = [](const Quat& q) {
        ::testing::Message m;
        m << "(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
        return m;
    };
    if (!(lengths > 0.0) || !std::isfinite(lengths)) {
        return ::testing::AssertionFailure() << print(a) << " or " << print(b) << " is not a rotation";
    }
    const glm::dquat turn = glm::conjugate(da) * db / lengths;
    const double angle = 2.0 * std::atan2(glm::length(glm::dvec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) *
                         (180.0 / 3.14159265358979323846);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << print(a) << " and " << print(b) << " are " << angle << " degrees apart, more than " << degrees;
}

// Every channel, alpha included, differs by at most `tolerance`.
[[nodiscard]] inline ::testing::AssertionResult ColorNear(const Color& a, const Color& b,
                                                          float tolerance = 1e-4f) {
    float difference = 0.0f;
    for (const float d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
        if (!(std::fabs(d) <= difference)) difference = std::fabs(d);  // a NaN sticks
        if (std::isnan(difference)) break;
    }
    if (difference <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") and (" << b.r << ", " << b.g
           << ", " << b.b << ", " << b.a << ") differ by " << difference << " in a channel, more than "
           << tolerance;
}

}  // namespace hl::test
