#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/physics/Joint.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TraceCapture.h"

namespace hl::test {
namespace {

using JointTest = PhysicsScene;

// A bar one metre long along +x from its object's origin, where its joint will be.
Rigidbody* Bar(const Vec3& at) {
    GameObject* g = GameObject::Create("Bar");
    g->GetTransform().SetPosition(at);
    g->AddComponent<CapsuleCollider>(0.05f, 1.0f, CapsuleCollider::Direction::X)->SetCenter(Vec3(0.5f, 0.0f, 0.0f));
    return g->AddComponent<Rigidbody>();
}

TEST(JointCasesTest, AHingeSwingsFreelyStopsAtItsLimitsAndTurnsWithItsMotor) {
    struct Case {
        const char* what;
        std::function<void(HingeJoint&, Rigidbody&)> setUp;
        float low, high;  // the range the hinge angle stays in over two seconds
        float end;        // and where it ends, within 5 degrees
    };
    const Case cases[] = {
        // Turning +x down toward -y is a negative turn about +z.
        {"free: the bar swings down through the vertical", [](HingeJoint&, Rigidbody&) {}, -180.0f, 1.0f, -1000.0f},
        {"limited to 30 either way", [](HingeJoint& h, Rigidbody&) { h.SetLimits(true, -30.0f, 30.0f); }, -32.0f, 1.0f, -30.0f},
        {"a motor turns it against no gravity",
         [](HingeJoint& h, Rigidbody& b) {
             b.SetUseGravity(false);
             b.SetAngularDrag(0.0f);
             h.SetMotor(true, 45.0f, 100.0f);
         },
         -1.0f, 95.0f, 90.0f},
    };
    for (const Case& c : cases) {
        PhysicsEngine run;
        Rigidbody* bar = Bar(Vec3(0.0f, 5.0f, 0.0f));
        auto* hinge = bar->GetGameObject().AddComponent<HingeJoint>();
        hinge->SetAxis(Vec3(0.0f, 0.0f, 1.0f));
        c.setUp(*hinge, *bar);
        float low = 0.0f, high = 0.0f;
        for (int i = 0; i < 100; ++i) {
            run.Steps(1);
            low = std::min(low, hinge->Angle());
            high = std::max(high, hinge->Angle());
            // NOTE: the solver corrects joint drift over a few steps; a fast swing opens it by a centimetre or so.
            ASSERT_TRUE(test::VecNear(bar->GetTransform().Position(), Vec3(0.0f, 5.0f, 0.0f), 0.02f))
                << c.what << ": the hinge holds the bar's end in place";
        }
        EXPECT_GE(low, c.low) << c.what;
        EXPECT_LE(high, c.high) << c.what;
        if (c.end > -999.0f) {
            EXPECT_NEAR(hinge->Angle(), c.end, 5.0f) << c.what;
        } else {
            EXPECT_LT(low, -80.0f) << c.what << ": it swung on past hanging straight down";
        }
    }
}

TEST_F(JointTest, AFixedJointHoldsItsRestPoseEvenWhenTheBodiesStartElsewhere) {
    Rigidbody* a = Body<BoxCollider>("A", Vec3(0.0f, 5.0f, 0.0f), 1.0f, Vec3(0.5f));
    Rigidbody* b = Body<BoxCollider>("B", Vec3(1.0f, 5.0f, 0.0f), 1.0f, Vec3(0.5f));
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    auto* joint = b->GetGameObject().AddComponent<FixedJoint>();
    joint->SetEnabled(false);
    joint->SetConnectedBody(a);  // the rest pose: B one metre to A's right, unturned
    // Knocked out of it before the joint works: B turned and pushed off.
    b->GetTransform().SetPositionAndRotation(Vec3(1.2f, 5.3f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 25.0f));
    Steps(2);
    joint->SetEnabled(true);
    Steps(150);
    const Transform& ta = a->GetTransform();
    const Transform& tb = b->GetTransform();
    EXPECT_TRUE(test::VecNear(ta.InverseTransformPoint(tb.Position()), Vec3(1.0f, 0.0f, 0.0f), 0.01f));
    EXPECT_TRUE(hl::test::RotationNear(ta.Rotation(), tb.Rotation(), 1.0f));

    // Held together, a kick to one moves both.
    a->AddForce(Vec3(0.0f, 0.0f, 2.0f), ForceMode::VelocityChange);
    Steps(50);
    EXPECT_GT(tb.Position().z, 0.5f);
    EXPECT_TRUE(test::VecNear(ta.InverseTransformPoint(tb.Position()), Vec3(1.0f, 0.0f, 0.0f), 0.01f));
}

TEST(JointCasesTest, ACharacterJointKeepsTwistAndSwingWithinTheirLimits) {
    struct Case {
        const char* what;
        Vec3 spin;  // world angular velocity given to the hanging bar, rad/s
        int axis;   // the Euler axis of the joint frame the limit holds: 0 twist, 1 swing 1, 2 swing 2
        float limit;
    };
    const Case cases[] = {
        {"twist about the bar", Vec3(6.0f, 0.0f, 0.0f), 0, 25.0f},
        {"swing about the swing axis", Vec3(0.0f, 6.0f, 0.0f), 1, 20.0f},
        {"swing about the third axis", Vec3(0.0f, 0.0f, 6.0f), 2, 35.0f},
    };
    for (const Case& c : cases) {
        PhysicsEngine run;
        Rigidbody* bar = Bar(Vec3(0.0f, 5.0f, 0.0f));
        bar->SetUseGravity(false);
        bar->SetAngularDrag(0.0f);
        auto* joint = bar->GetGameObject().AddComponent<CharacterJoint>();
        joint->SetAxis(Vec3(1.0f, 0.0f, 0.0f));
        joint->SetSwingAxis(Vec3(0.0f, 1.0f, 0.0f));
        joint->SetTwistLimits(-25.0f, 25.0f);
        joint->SetSwingLimits(20.0f, 35.0f);
        run.Steps(1);
        bar->SetAngularVelocity(c.spin);
        float reached = 0.0f;
        for (int i = 0; i < 100; ++i) {
            run.Steps(1);
            // The turn from rest, read about the axis that is being tested.
            const Quat q = bar->GetTransform().Rotation();
            float degrees = 0.0f;
            Vec3 axis(0.0f);
            Quaternion::ToAngleAxis(q, degrees, axis);
            reached = std::max(reached, std::abs(degrees * axis[c.axis]));
        }
        EXPECT_GT(reached, c.limit * 0.8f) << c.what << ": it turned up to the limit";
        EXPECT_LT(reached, c.limit + 4.0f) << c.what << ": and no further";
    }
}

TEST_F(JointTest, AJointWithoutABodyOnItsObjectSaysSoOnce) {
    hl::test::TraceCapture trace;
    GameObject* g = GameObject::Create("Loose");
    g->AddComponent<FixedJoint>();
    Steps(5);
    const auto logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("\"Loose\""), std::string::npos);
}

}  // namespace
}  // namespace hl::test
