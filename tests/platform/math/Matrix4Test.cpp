/*
 * Checks how a matrix built from position, rotation and scale acts on points and vectors, and what
 * its inverse does.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

using test::VecNear;

TEST(Matrix4Test, TrsScalesThenRotatesThenTranslates) {
    const Vec3 position(1, 2, 3);
    const Quat rotation = Quaternion::Euler(0, 90, 0);
    const Vec3 scale(2, 1, 1);
    const Mat4 m = Matrix4::TRS(position, rotation, scale);
    EXPECT_TRUE(VecNear(position + rotation * Vec3(2, 0, 0), Matrix4::MultiplyPoint(m, Vec3(1, 0, 0))));
    // Scaling gives (2, 0, 0), the yaw turns it to (0, 0, -2), and adding the position gives (1,
    // 2, 1).
    EXPECT_TRUE(VecNear(Vec3(1, 2, 1), Matrix4::MultiplyPoint(m, Vec3(1, 0, 0))));
    EXPECT_TRUE(VecNear(Vec3(0, 0, -2), Matrix4::MultiplyVector(m, Vec3(1, 0, 0))));
    EXPECT_TRUE(VecNear(Vec3(1, 0, 0), Matrix4::MultiplyPoint(Matrix4::Inverse(m), Matrix4::MultiplyPoint(m, Vec3(1, 0, 0)))));
    // Zero scale on x leaves no true inverse; the result must send points to zero.
    const Mat4 singular = Matrix4::Inverse(Matrix4::TRS(position, rotation, Vec3(0, 1, 1)));
    EXPECT_TRUE(VecNear(Vec3(0.0f), Matrix4::MultiplyPoint(singular, Vec3(5, 5, 5))));
}

}  // namespace
}  // namespace hl
