#include <gtest/gtest.h>

#include <cmath>

#include "camera/ExtensionMethods.h"
#include "camera/PositionCamera.h"
#include "camera/SetCamFov.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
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
        camera->orthographic = true;
        // Visible width = 2 x size x aspect.
        EXPECT_NEAR(2.0f * camera->orthographicSize * camera->Aspect(), 12.0f, 1e-4f);
        EXPECT_NEAR(camera->orthographicSize, 12.0f * static_cast<float>(c.height) / (2.0f * static_cast<float>(c.width)), 1e-5f);
        hl::DestroyImmediate(&camera->GetGameObject());
    }
}

TEST_F(PositionCameraTest, TheFovFitTurnsTheHorizontalAngleIntoTheVerticalOneASecondAfterWaking) {
    hl::Screen::SetSize(1080, 1920);
    hl::Camera* camera = nullptr;
    MakeFit(ProjectionType::Fov, 70.0f, &camera);
    for (int i = 0; i < 45; ++i) engine.Tick(kDt);
    EXPECT_EQ(camera->fieldOfView, 60.0f) << "not at once";
    for (int i = 0; i < 10; ++i) engine.Tick(kDt);
    const float expected = 2.0f * std::atan(std::tan(35.0f * Mathf::kDeg2Rad) * 1920.0f / 1080.0f) * Mathf::kRad2Deg;
    EXPECT_NEAR(camera->fieldOfView, expected, 1e-3f);
    EXPECT_NEAR(hl::Camera::VerticalToHorizontalFieldOfView(camera->fieldOfView, 1080.0f / 1920.0f), 70.0f, 1e-3f);
}

TEST_F(PositionCameraTest, WithoutAMainCameraTheFitsLeaveThingsAlone) {
    GameObject* object = GameObject::Create("Not main");
    object->GetTransform().SetPosition(Vec3(1, 2, 3));
    auto* fit = object->AddComponent<PositionCamera>();
    fit->Projection = ProjectionType::Perspective;
    EXPECT_TRUE(fit->CallOperation("Awake"));
    EXPECT_EQ(object->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(fit->CallOperation("fov"));  // no camera here either: nothing happens
}

// --- dynamic field of view -------------------------------------------------------------------------

class SetCamFovTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::Screen::SetSize(1080, 1920);
        GameObject* object = GameObject::Create("Player camera");
        camera = object->AddComponent<hl::Camera>();
        camera->fieldOfView = 60.0f;
        target = &GameObject::Create("Target")->GetTransform();
    }
    // Degrees by which the target lies outside the side edge of the view (negative: inside).
    [[nodiscard]] float Overshoot() const {
        const float half = 0.5f * hl::Camera::VerticalToHorizontalFieldOfView(camera->fieldOfView, camera->Aspect());
        return std::abs(Mathf::SignedAngle(Vec3(0, 0, 1), Vec3(target->Position().x, 0, target->Position().z), Vec3(0, 1, 0))) - half;
    }
    hl::test::TestEngine engine;
    hl::Camera* camera = nullptr;
    hl::Transform* target = nullptr;
};

TEST_F(SetCamFovTest, EachCallWidensOrNarrowsByTwiceTheOvershootOnTheTargetsSide) {
    for (const Vec3 place : {Vec3(10, 0, 10), Vec3(-10, 3, 10), Vec3(2, 0, 20), Vec3(-2, 0, 20)}) {
        SCOPED_TRACE(place.x);
        camera->fieldOfView = 60.0f;
        target->SetPosition(place);
        const float overshoot = Overshoot();
        ExtensionMethods::SetDynamicFov(camera, target, 1.0f, 179.0f);
        EXPECT_NEAR(camera->fieldOfView, 60.0f + 2.0f * overshoot, 1e-2f);
    }
}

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
    ExtensionMethods::SetDynamicFov(nullptr, target, 45, 120);  // missing pieces are ignored
    ExtensionMethods::SetDynamicFov(camera, nullptr, 45, 120);
}

}  // namespace
