/*
 * Runs the camera's field-of-view fitter in two ways: through its "Start" operation for targets in
 * several places, and through its own first frame in an engine tick. The fixture supplies the
 * camera, the target and Overshoot(), which is large while the target lies outside the view and
 * near zero once it sits on the edge.
 */
#include "camera/SetCamFov.h"

#include <gtest/gtest.h>

#include "camera/ExtensionMethods.h"
#include "platform/math/Math.h"
#include "tests/camera/FovScene.h"

namespace {

using hl::Vec3;

constexpr float kDt = 1.0f / 50.0f;

class SetCamFovTest : public cameratest::FovScene {};

TEST_F(SetCamFovTest, SetCamFovKeepsTheFieldOfViewWithinItsLimitsWhereverTheTargetIs) {
    auto* fitter = camera->GetGameObject().AddComponent<SetCamFov>();
    fitter->playerCam = camera;
    fitter->targetObj = target;
    for (const Vec3 place : {Vec3(0, 0, 10), Vec3(100, 0, 1), Vec3(-100, 0, 1), Vec3(0, 0, -10), Vec3(3, 0, 30), Vec3(-1, 5, 2)}) {
        SCOPED_TRACE(place.x);
        camera->fieldOfView = 60.0f;
        target->SetPosition(place);
        EXPECT_TRUE(fitter->CallOperation("Start"));
        EXPECT_GE(camera->fieldOfView, SetCamFov::kMinFov);
        EXPECT_LE(camera->fieldOfView, SetCamFov::kMaxFov);
    }
    // Straight ahead sits inside the right edge by half the view: it narrows all the way.
    target->SetPosition(Vec3(0, 0, 10));
    // Reset to 60, so that reaching kMinFov is this call's work and not left over from the loop's
    // last place.
    camera->fieldOfView = 60.0f;
    fitter->CallOperation("Start");
    EXPECT_EQ(camera->fieldOfView, SetCamFov::kMinFov);
}

TEST_F(SetCamFovTest, FivePassesOnTheFirstFrameBringTheTargetOntoTheEdge) {
    target->SetPosition(Vec3(-6, 0, 10));  // outside the left edge at 60 degrees
    ASSERT_GT(Overshoot(), 5.0f);
    auto* fitter = camera->GetGameObject().AddComponent<SetCamFov>();
    fitter->playerCam = camera;
    fitter->targetObj = target;
    EXPECT_EQ(camera->fieldOfView, 60.0f) << "waits for its first frame";
    engine.Tick(kDt);
    EXPECT_GT(camera->fieldOfView, 60.0f);
    EXPECT_LT(std::abs(Overshoot()), 1.0f);
    // The test only has to get past these two calls; nothing is checked after them.
    ExtensionMethods::SetDynamicFov(nullptr, target, 45, 120);  // missing pieces are ignored
    ExtensionMethods::SetDynamicFov(camera, nullptr, 45, 120);
}

}  // namespace
