/*
 * Checks that a CameraController leaves its object where it stands until SetupCam is called and
 * then carries it along with the walker, and that the static Instance stays with the first
 * controller added. The fixture builds the rope and the walker in a build scope and ticks the
 * engine once before the test body runs. After that, time passes through Frames in fixed steps of
 * kDt, and the walker moves at whatever velocity the test gives its Mover.
 */
#include "camera/CameraController.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/spline/Spline.h"
#include "rope/DynamicRope.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace {

using hl::Curve;
using hl::GameObject;
using hl::Transform;
using hl::Vec3;
using hl::test::VecNear;

constexpr float kDt = 1.0f / 50.0f;

// Moves its object at a steady velocity in the per-frame updates, before the routines step.
class Mover : public hl::Component {
public:
    Vec3 velocity{0.0f};
    void Update() override { GetTransform().Translate(velocity * hl::Time::DeltaTime(), hl::Space::World); }
};

// A walker on a 20-unit rope, with its mid point a child ahead of it.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            hl::Engine::BuildScope scope(engine);
            GameObject* ropeObject = GameObject::Create("Rope");
            auto* spline = ropeObject->AddComponent<hl::Spline>();
            spline->AddNode(Vec3(0, 10, 0), Vec3(0, 10, 0));
            spline->AddNode(Vec3(0, 10, 20), Vec3(0, 10, 20));
            rope = ropeObject->AddComponent<DynamicRope>();
            walker = GameObject::Create("Walker");
            walkerMover = walker->AddComponent<Mover>();
            midPoint = &GameObject::Create("MidPoint", &walker->GetTransform())->GetTransform();
            midPoint->SetLocalPosition(Vec3(0, 1, 4));
        }
        engine.Tick(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    [[nodiscard]] RopeProgress Progress() const { return RopeProgress::Of(rope, &DynamicRope::distanceCovered); }

    hl::test::TestEngine engine;
    DynamicRope* rope = nullptr;
    GameObject* walker = nullptr;
    Mover* walkerMover = nullptr;
    Transform* midPoint = nullptr;
};

TEST_F(CameraControllerTest, TheRopeCameraIdlesUntilSetUpAndKeepsTheFirstInstance) {
    // Instance is static and outlives a test, so it is cleared to let the controller added below
    // be the first.
    CameraController::Instance = nullptr;
    GameObject* other = GameObject::Create("Rope camera");
    other->GetTransform().SetPosition(Vec3(1, 6, -4));
    Transform* otherCam = &GameObject::Create("Camera", &other->GetTransform())->GetTransform();
    auto* ropeCam = other->AddComponent<CameraController>();
    ropeCam->follow.angleLimit = hl::Vec2(20, 30);
    // A curve held at 1 picks the upper end of the 20 to 30 limit whatever the rope progress,
    // hence the pitch of 30 expected at the end.
    ropeCam->follow.xAngleBehave = Curve::Constant(0, 1, 1);
    auto* later = GameObject::Create("Another")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Instance.Get(), ropeCam);
    EXPECT_NE(CameraController::Instance.Get(), later);

    walkerMover->velocity = Vec3(0, 0, 2);
    // 20 frames of 0.02 s at 2 units per second take the walker 0.8 units on, enough to show in
    // the position of a camera that already followed.
    Frames(20);
    EXPECT_TRUE(VecNear(other->GetTransform().Position(), Vec3(1, 6, -4)));  // never set up, never moved

    ropeCam->SetupCam(&walker->GetTransform(), midPoint, Progress());
    EXPECT_EQ(ropeCam->follow._cam.Get(), otherCam);
    // The walker's z at set-up is the baseline: 10 more frames move it 0.4, so the camera must go
    // from -4 to about -3.6.
    const float walkerZ = walker->GetTransform().Position().z;
    Frames(10);
    EXPECT_NEAR(other->GetTransform().Position().z, -4 + (walker->GetTransform().Position().z - walkerZ), 1e-4f);
    EXPECT_NEAR(other->GetTransform().EulerAngles().x, 30.0f, 1e-3f);
}

}  // namespace
