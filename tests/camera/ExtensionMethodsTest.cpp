/*
 * Checks that one dynamic field-of-view call changes the camera's angle by twice the target's
 * signed overshoot, widening for a target outside the view and narrowing for one inside.
 */
#include "camera/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "tests/camera/FovScene.h"

namespace {

using hl::Vec3;

class ExtensionMethodsTest : public cameratest::FovScene {};

TEST_F(ExtensionMethodsTest, EachCallWidensOrNarrowsByTwiceTheOvershootOnTheTargetsSide) {
    for (const Vec3 place : {Vec3(10, 0, 10), Vec3(-10, 3, 10), Vec3(2, 0, 20), Vec3(-2, 0, 20)}) {
        SCOPED_TRACE(place.x);
        camera->fieldOfView = 60.0f;
        target->SetPosition(place);
        const float overshoot = Overshoot();
        ExtensionMethods::SetDynamicFov(camera, target, 1.0f, 179.0f);
        // The first place lies 45 degrees aside, about 27 beyond the half view of 18, which gives
        // about 114.
        EXPECT_NEAR(camera->fieldOfView, 60.0f + 2.0f * overshoot, 1e-2f);
    }
}

}  // namespace
