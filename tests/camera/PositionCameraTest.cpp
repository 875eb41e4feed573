/*
 * Checks three ways of fitting a main camera to a wanted width: perspective backs it away from its
 * parent, orthographic sets its size, and the field-of-view fit changes its angle. MakeFit builds
 * parent and camera inside a build scope, so the first two fits have run when it returns, while
 * the third needs about a second of ticks. Some tests change a setting afterwards and call Awake
 * by name to fit again. The screen size is global, so a test that needs its own sets it before the
 * fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera/PositionCamera.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/TestEngine.h"

namespace {

using hl::GameObject;
using hl::Mathf;
using hl::Vec3;

constexpr float kDt = 1.0f / 50.0f;

// Restores the default screen after each test.
class PositionCameraTest : public ::testing::Test {
protected:
    void TearDown() override { hl::Screen::SetSize(1080, 1920); }

    // A main camera below a parent; the PositionCamera is added under a build scope so that its
    // wake-up runs after its settings are in.
    PositionCamera* MakeFit(ProjectionType projection, float width, hl::Camera** cameraOut, const Vec3& euler = Vec3(0)) {
        hl::Engine::BuildScope scope(engine);
        GameObject* parent = GameObject::Create("CameraParent");
        parent->GetTransform().SetPosition(Vec3(0, 2, 10));
        GameObject* object = GameObject::Create("Main Camera", &parent->GetTransform());
        object->tag = "MainCamera";
        // The camera starts 1 above its parent, so the checks for a local y of 0 show that the
        // perspective fit removes this height.
        object->GetTransform().SetLocalPosition(Vec3(0, 1, 0));
        object->GetTransform().SetLocalEulerAngles(euler);
        hl::Camera* camera = object->AddComponent<hl::Camera>();
        camera->fieldOfView = 60.0f;
        auto* fit = object->AddComponent<PositionCamera>();
        fit->Projection = projection;
        fit->DesireWidth = width;
        *cameraOut = camera;
        return fit;
    }

    hl::test::TestEngine engine;
};

TEST_F(PositionCameraTest, ThePerspectiveFitShowsTheWidthAcrossAndTwiceItDownATallScreen) {
    hl::Screen::SetSize(1000, 2000);
    hl::Camera* camera = nullptr;
    PositionCamera* fit = MakeFit(ProjectionType::Perspective, 9.0f, &camera);
    const Vec3 parent(0, 2, 10);
    // A width of 9 at aspect 0.5 needs a height of 18, so the camera should stand 18 / (2 * tan
    // 30) = 15.6 from its parent.
    const float distance = glm::length(parent - camera->GetTransform().Position());
    const float vertical = 2.0f * distance * std::tan(30.0f * Mathf::kDeg2Rad);
    EXPECT_NEAR(vertical, 18.0f, 1e-3f);
    EXPECT_NEAR(vertical * camera->Aspect(), 9.0f, 1e-3f);
    EXPECT_EQ(fit->NewPosition, camera->GetTransform().Position());
    EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(PositionCameraTest, APitchedPerspectiveFitLosesItsHeightAboveTheParent) {
    hl::Camera* camera = nullptr;
    PositionCamera* fit = MakeFit(ProjectionType::Perspective, 9.0f, &camera, Vec3(20, 0, 0));
    // NewPosition keeps the raised height while the camera drops to its parent's level. On a 1080
    // by 1920 screen the distance is about 13.9, and 13.9 * sin 20 is a rise of about 4.7.
    EXPECT_GT(fit->NewPosition.y, 2.5f) << "backing a camera pitched down away from its parent raises it";
    EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_NEAR(camera->GetTransform().Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(camera->GetTransform().Position().z, fit->NewPosition.z, 1e-5f);
}

TEST_F(PositionCameraTest, TheOrthographicFitShowsTheWidthAcrossEveryScreenShape) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1080, 1920}, Case{1920, 1080}, Case{1000, 1000}, Case{720, 2400}}) {
        SCOPED_TRACE(c.width);
        hl::Screen::SetSize(c.width, c.height);
        hl::Camera* camera = nullptr;
        MakeFit(ProjectionType::Ortho, 12.0f, &camera);
        // The size was written during MakeFit, so it cannot depend on this flag. At 1080 by 1920
        // it is 12 * 1920 / 2160 = 10.67.
        camera->orthographic = true;
        // Visible width = 2 x size x aspect.
        EXPECT_NEAR(2.0f * camera->orthographicSize * camera->Aspect(), 12.0f, 1e-4f);
        EXPECT_NEAR(camera->orthographicSize, 12.0f * static_cast<float>(c.height) / (2.0f * static_cast<float>(c.width)), 1e-5f);
        // Removes this pass's camera, so that the next pass creates the only one tagged
        // MainCamera.
        hl::DestroyImmediate(&camera->GetGameObject());
    }
}

TEST_F(PositionCameraTest, TheFovFitTurnsTheHorizontalAngleIntoTheVerticalOneASecondAfterWaking) {
    hl::Screen::SetSize(1080, 1920);
    hl::Camera* camera = nullptr;
    MakeFit(ProjectionType::Fov, 70.0f, &camera);
    // 45 ticks are 0.9 seconds and the ten after them reach 1.1, so the two checks bracket the
    // delay.
    for (int i = 0; i < 45; ++i) engine.Tick(kDt);
    EXPECT_EQ(camera->fieldOfView, 60.0f) << "not at once";
    for (int i = 0; i < 10; ++i) engine.Tick(kDt);
    // Tangents scale with the screen's sides, angles do not: tan 35 is 0.70, times 1920 / 1080 is
    // 1.245, the tangent of about 51.2, so the vertical angle is about 102.4.
    const float expected = 2.0f * std::atan(std::tan(35.0f * Mathf::kDeg2Rad) * 1920.0f / 1080.0f) * Mathf::kRad2Deg;
    EXPECT_NEAR(camera->fieldOfView, expected, 1e-3f);
    EXPECT_NEAR(hl::Camera::VerticalToHorizontalFieldOfView(camera->fieldOfView, 1080.0f / 1920.0f), 70.0f, 1e-3f);
}

TEST_F(PositionCameraTest, WithoutAMainCameraTheFitsLeaveThingsAlone) {
    GameObject* object = GameObject::Create("Not main");
    object->GetTransform().SetPosition(Vec3(1, 2, 3));
    auto* fit = object->AddComponent<PositionCamera>();
    fit->Projection = ProjectionType::Perspective;
    // The component woke inside AddComponent, before Projection was set, so Awake has to be called
    // again. The call returns true even though nothing is fitted.
    EXPECT_TRUE(fit->CallOperation("Awake"));
    EXPECT_EQ(object->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(fit->CallOperation("fov"));  // no camera here either: nothing happens
}

TEST_F(PositionCameraTest, AFieldOfViewOutsideTheRendererRangeIsClampedAndLoggedNeverNaN) {
    hl::Screen::SetSize(1080, 1920);
    struct Case {
        const char* name;
        ProjectionType projection;
        float cameraFov;    // the main camera's, for the Perspective fit
        float desireWidth;  // degrees, for the Fov fit
        float usedFov;      // the vertical field of view the fit must have used (NaN: any in range)
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"perspective, field of view 0", ProjectionType::Perspective, 0.0f, 9.0f, 0.01f},
        {"perspective, negative", ProjectionType::Perspective, -30.0f, 9.0f, 0.01f},
        {"perspective, 180", ProjectionType::Perspective, 180.0f, 9.0f, 179.0f},
        {"perspective, NaN", ProjectionType::Perspective, nan, 9.0f, 60.0f},
        {"perspective, infinite", ProjectionType::Perspective, inf, 9.0f, 60.0f},
        {"fov, 180 degrees across", ProjectionType::Fov, 60.0f, 180.0f, nan},
        {"fov, 400 degrees across", ProjectionType::Fov, 60.0f, 400.0f, nan},
        {"fov, 0 degrees across", ProjectionType::Fov, 60.0f, 0.0f, nan},
        {"fov, negative", ProjectionType::Fov, 60.0f, -10.0f, nan},
        {"fov, NaN", ProjectionType::Fov, 60.0f, nan, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::test::TraceCapture trace;
        hl::Camera* camera = nullptr;
        PositionCamera* fit = MakeFit(c.projection, 9.0f, &camera);
        fit->DesireWidth = c.desireWidth;  // the Fov fit reads it when it comes
        if (c.projection == ProjectionType::Perspective) {
            // MakeFit has already fitted once at a valid 60 degrees. Only the second fit sees the
            // case's angle, which is why a single warning is expected below.
            camera->fieldOfView = c.cameraFov;
            ASSERT_TRUE(fit->CallOperation("Awake"));  // fits again with the camera's new angle
        }
        for (int i = 0; i < 60; ++i) engine.Tick(kDt);  // the Fov fit comes a second later

        const Vec3 position = camera->GetTransform().Position();
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
        if (c.projection == ProjectionType::Perspective) {
            const float distance = glm::length(Vec3(0, 2, 10) - position);
            const float height = 9.0f * 1920.0f / 1080.0f;
            // The height is 16, so the distance runs from about 0.07 at 179 degrees to over 90,000
            // at 0.01, and the tolerance has to scale with it. NaN and infinity are expected to
            // use 60, not one of the limits.
            EXPECT_NEAR(distance, height / (2.0f * std::tan(c.usedFov * 0.5f * Mathf::kDeg2Rad)), distance * 1e-4f);
        } else {
            EXPECT_TRUE(std::isfinite(camera->fieldOfView));
            EXPECT_GE(camera->fieldOfView, 0.01f);
            EXPECT_LE(camera->fieldOfView, 179.0f);
        }
        const auto logs = trace.Events("log");
        ASSERT_EQ(logs.size(), 1u);
        const std::string text = logs[0]["text"];
        // With a start position of 0, rfind can match only at the beginning of the text, so this
        // is a prefix check.
        EXPECT_EQ(text.rfind("warning: PositionCamera", 0), 0u) << text;
        EXPECT_NE(text.find("field of view"), std::string::npos) << text;
        hl::DestroyImmediate(&camera->GetGameObject().GetTransform().Parent()->GetGameObject());
    }
}

}  // namespace
