/*
 * Checks a two-bone solver against joint positions worked out by hand. One straight chain of two
 * unit bones runs through a table of goals, and then through a goal that sits on its own root
 * joint.
 */
#include "platform/animation/TwoBoneIK.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

constexpr float kTolerance = 1e-4f;

TEST(TwoBoneIKTest, PlacesTheJointsForGoalsNearFarAndOnTheChainsLine) {
    const Vec3 upper(0.0f), lower(0.0f, 0.0f, 1.0f), end(0.0f, 0.0f, 2.0f);  // a straight chain, 1 + 1
    const Vec3 pole(0.0f, 1.0f, 1.0f);
    // Points away from the pole's side, so the sign of y in the solved middle joint tells which of
    // the two decided the bend.
    const Vec3 bend(0.0f, -1.0f, 0.0f);
    struct Case {
        const char* what;
        Vec3 goal;
        Vec3 pole;
        Vec3 lower;
        Vec3 end;
    };
    // With both bones 1 long and the goal 1 away, the middle joint sits 0.5 along the line and
    // sqrt(1 - 0.25) off it.
    const float h = std::sqrt(0.75f);
    const Case cases[] = {
        {"within reach, toward the pole", Vec3(0, 0, 1), pole, Vec3(0, h, 0.5f), Vec3(0, 0, 1)},
        {"the pole on the line: the fallback bend", Vec3(0, 0, 1), Vec3(0, 0, 5), Vec3(0, -h, 0.5f), Vec3(0, 0, 1)},
        {"out of reach: straight", Vec3(0, 0, 7), pole, Vec3(0, 0, 1), Vec3(0, 0, 2)},
        {"exactly at full reach", Vec3(2, 0, 0), pole, Vec3(1, 0, 0), Vec3(2, 0, 0)},
    };
    for (const Case& k : cases) {
        const TwoBoneIK::Result r = TwoBoneIK::Solve(upper, lower, end, k.goal, k.pole, bend);
        EXPECT_TRUE(test::VecNear(r.lower, k.lower, kTolerance)) << k.what;
        EXPECT_TRUE(test::VecNear(r.end, k.end, kTolerance)) << k.what;
    }
    // A goal on the upper joint folds the chain as far as it goes, without NaN.
    const TwoBoneIK::Result folded = TwoBoneIK::Solve(upper, lower, end, upper, pole, bend);
    EXPECT_FALSE(std::isnan(folded.lower.x) || std::isnan(folded.end.x));
}

}  // namespace
}  // namespace hl
