/*
 * Tests how hands are drawn to goals after the clips have posed the arms. In a tick the system
 * evaluates the layers and calls OnAnimatorIK for those with the pass switched on; HandPinner
 * answers by setting goals, weights and an optional elbow hint, and the solver then bends the arm.
 * The tests fill in the pinner's fields, run a frame and measure the bones in world space. The
 * expected positions follow from the rig: shoulders at 1.5 up and 0.2 out, two arm bones of 0.3.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/animation/AnimationTestRig.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

constexpr float kDt = 0.125f;
constexpr float kTolerance = 1e-4f;

// Sets the goals it is given in every IK pass, and notes each pass's layer.
class HandPinner final : public Component {
public:
    struct Pin {
        AvatarIKGoal goal;
        Vec3 position;
        float positionWeight;
        Quat rotation;
        float rotationWeight;
    };
    std::vector<Pin> pins;
    std::vector<int> layers;
    bool hint = false;
    Vec3 hintPosition{0.0f};

    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        // Layer 2 has a pass too. Goals are set in the first one alone, so the result does not
        // depend on a second solve, while the list above still records both calls.
        if (layer != 0) return;
        Animator* a = GetComponent<Animator>();
        for (const Pin& p : pins) {
            a->SetIKPosition(p.goal, p.position);
            a->SetIKRotation(p.goal, p.rotation);
            a->SetIKPositionWeight(p.goal, p.positionWeight);
            a->SetIKRotationWeight(p.goal, p.rotationWeight);
        }
        if (hint) {
            a->SetIKHintPosition(AvatarIKHint::LeftElbow, hintPosition);
            a->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1.0f);
        }
    }
};

class AnimatorIKTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationSystem::Install(engine);
        // Layer 0 with the IK pass swings the left arm a little (so it is animated every frame);
        // layer 1 has no pass, layer 2 has one.
        auto swing = std::make_shared<AnimationClip>("Swing", 1.0f, true);
        swing->Rotation(test::kLeftUpper, {{0.0f, {0, 0, -10}}, {0.5f, {0, 0, 10}}, {1.0f, {0, 0, -10}}});
        auto c = std::make_shared<AnimatorController>("Arms");
        c->AddLayer("Base").SetIKPass(true).AddState("Swing", swing);
        c->AddLayer("NoPass", 0.0f).AddState("Still");
        c->AddLayer("Extra", 0.0f).SetIKPass(true).AddState("Still");
        rig = test::BuildRig("Walker");
        animator = rig->AddComponent<Animator>();
        animator->SetController(c);
        animator->SetAvatar(test::RigAvatar());
        pinner = rig->AddComponent<HandPinner>();
    }

    // World positions, because goals are given in world space while bones store local ones.
    [[nodiscard]] Vec3 World(const char* path) const { return rig->GetTransform().Find(path)->Position(); }
    [[nodiscard]] float BoneLength(const char* from, const char* to) const { return glm::length(World(to) - World(from)); }

    test::TestEngine engine;
    GameObject* rig = nullptr;
    Animator* animator = nullptr;
    HandPinner* pinner = nullptr;
};

TEST_F(AnimatorIKTest, AHandReachesAGoalWithinReachAndTheArmKeepsItsLengths) {
    const Quat holding = Quaternion::Euler(20.0f, 70.0f, -30.0f);
    const Vec3 rodLeft(-0.45f, 1.25f, 0.3f);   // 0.47 from the shoulder, the arm spans 0.6
    const Vec3 rodRight(0.5f, 1.4f, 0.25f);
    pinner->pins = {{AvatarIKGoal::LeftHand, rodLeft, 1.0f, holding, 1.0f},
                    {AvatarIKGoal::RightHand, rodRight, 1.0f, Quaternion::Identity(), 0.0f}};
    // The swing turns the upper arm differently from frame to frame, so the hands stay put only if
    // the arms are solved anew each time.
    for (int frame = 0; frame < 6; ++frame) {
        engine.Tick(kDt);
        EXPECT_TRUE(test::VecNear(World(test::kLeftHand), rodLeft, kTolerance)) << "frame " << frame;
        EXPECT_TRUE(test::VecNear(World(test::kRightHand), rodRight, kTolerance)) << "frame " << frame;
    }
    // Moving the hand bone alone would also reach the goal, but would stretch the arm; the lengths
    // show that the bones were turned instead.
    EXPECT_NEAR(BoneLength(test::kLeftUpper, test::kLeftLower), 0.3f, kTolerance);
    EXPECT_NEAR(BoneLength(test::kLeftLower, test::kLeftHand), 0.3f, kTolerance);
    EXPECT_TRUE(test::RotationNear(rig->GetTransform().Find(test::kLeftHand)->Rotation(), holding, 0.05f));
}

TEST_F(AnimatorIKTest, AGoalOutOfReachStretchesTheArmStraightTowardIt) {
    const Vec3 far(-3.0f, 2.5f, 1.0f);
    pinner->pins = {{AvatarIKGoal::LeftHand, far, 1.0f, Quaternion::Identity(), 0.0f}};
    engine.Tick(kDt);
    const Vec3 shoulder = World(test::kLeftUpper);
    // The goal is about 3.1 from the shoulder and the arm spans 0.6, so elbow and hand must lie on
    // the line toward it, at 0.3 and 0.6.
    const Vec3 toward = glm::normalize(far - shoulder);
    EXPECT_TRUE(test::VecNear(World(test::kLeftLower), shoulder + toward * 0.3f, kTolerance));
    EXPECT_TRUE(test::VecNear(World(test::kLeftHand), shoulder + toward * 0.6f, kTolerance));
}

TEST_F(AnimatorIKTest, TheElbowBendsTowardTheHint) {
    const Vec3 goal(-0.5f, 1.5f, 0.0f);  // 0.3 out along the arm's own line: the elbow must bend
    for (float side : {-1.0f, 1.0f}) {
        pinner->pins = {{AvatarIKGoal::LeftHand, goal, 1.0f, Quaternion::Identity(), 0.0f}};
        pinner->hint = true;
        // Straight out from the middle between shoulder and goal, to the front or the back. The
        // two bones and the 0.3 gap form an equal-sided triangle, so the elbow stands 0.3 * sin 60
        // = 0.26 off the line, just over the 0.2 asked for below.
        pinner->hintPosition = Vec3(-0.35f, 1.5f, side);
        engine.Tick(kDt);
        EXPECT_TRUE(test::VecNear(World(test::kLeftHand), goal, kTolerance));
        EXPECT_GT(World(test::kLeftLower).z * side, 0.2f) << "hint on side " << side;
    }
}

TEST_F(AnimatorIKTest, APartialWeightMovesTheHandPartWayAndGoalsLastOnePass) {
    // No goals are set yet, so this frame shows where the clip alone puts the hand.
    engine.Tick(kDt);
    const Vec3 animated = World(test::kLeftHand);
    const Vec3 goal = animated + Vec3(0.2f, -0.1f, 0.1f);  // toward the shoulder: within reach
    pinner->pins = {{AvatarIKGoal::LeftHand, goal, 0.5f, Quaternion::Identity(), 0.0f}};
    animator->SetSpeed(0.0f);  // the same animated pose every frame
    engine.Tick(kDt);
    // Half the weight covers half the way: the hand moves by (0.1, -0.05, 0.05).
    EXPECT_TRUE(test::VecNear(World(test::kLeftHand), animated + (goal - animated) * 0.5f, kTolerance));

    pinner->pins.clear();  // no goal set in this pass: the animation alone
    engine.Tick(kDt);
    EXPECT_TRUE(test::VecNear(World(test::kLeftHand), animated, kTolerance));
}

TEST_F(AnimatorIKTest, TheCallbackRunsOncePerLayerWithThePassAfterUpdateAndBeforeLateUpdate) {
    // Notes the frame's callbacks in the order they come.
    class Order final : public Component {
    public:
        std::vector<std::string>* log = nullptr;
        void Update() override { log->emplace_back("Update"); }
        void LateUpdate() override { log->emplace_back("LateUpdate"); }
        void OnAnimatorIK(int layer) override { log->push_back("IK" + std::to_string(layer)); }
    };
    std::vector<std::string> log;
    rig->AddComponent<Order>()->log = &log;
    pinner->SetEnabled(false);  // a disabled component is not called
    engine.Tick(kDt);
    // Layer 1 has no pass and is left out; layer 2 is called although its weight is 0.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "IK0", "IK2", "LateUpdate"}));
    EXPECT_TRUE(pinner->layers.empty());
}

}  // namespace
}  // namespace hl
