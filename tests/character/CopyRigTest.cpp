// The rig copy tool: collecting two bone lists and copying local poses from one to the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CopyRig.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/Humanoid.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TraceCapture.h"

namespace {

using hl::Quaternion;
using hl::Vec3;

TEST(CopyRigTest, CollectTakesTheActiveBonesDepthFirstAndCopyMovesLocalPoses) {
    hl::test::PhysicsEngine run;
    hl::test::Humanoid a = hl::test::BuildHumanoid("A", Vec3(0.0f), false);
    hl::test::Humanoid b = hl::test::BuildHumanoid("B", Vec3(5.0f, 0.0f, 0.0f), false);
    auto* copy = hl::GameObject::Create("Tool")->AddComponent<CopyRig>();
    copy->Collect1(*b.bones[0]);
    copy->Collect2(*a.bones[0]);
    ASSERT_EQ(copy->NewPlayer.size(), hl::test::kHumanoidBoneCount);
    // Depth-first from the hips: each bone comes after its parent, and a subtree stays together.
    const std::vector<std::string> expected = {"Hips", "Chest", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R",
                                               "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(copy->NewPlayer[i]->GetGameObject().name, expected[i]);

    a.bones[4]->SetLocalPosition(Vec3(-0.31f, 0.02f, 0.0f));
    a.bones[4]->SetLocalRotation(Quaternion::Euler(10.0f, 50.0f, 0.0f));
    copy->Copy();
    EXPECT_EQ(b.bones[4]->LocalPosition(), Vec3(-0.31f, 0.02f, 0.0f));
    EXPECT_TRUE(hl::test::RotationNear(b.bones[4]->LocalRotation(), Quaternion::Euler(10.0f, 50.0f, 0.0f), 1e-3f));
    EXPECT_GT(glm::length(b.bones[4]->Position() - a.bones[4]->Position()), 4.0f) << "local poses, each under its own root";

    // An inactive arm is left out; lists of different length change nothing and say so.
    b.bones[3]->GetGameObject().SetActive(false);
    copy->Collect1(*b.bones[0]);
    EXPECT_EQ(copy->NewPlayer.size(), hl::test::kHumanoidBoneCount - 2);
    a.bones[0]->SetLocalPosition(Vec3(0.0f, 3.0f, 0.0f));
    hl::test::TraceCapture trace;
    copy->Copy();
    const auto logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("Plz fix array"), std::string::npos);
    EXPECT_EQ(b.bones[0]->LocalPosition(), hl::test::kHumanoidBones[0].local);
}

}  // namespace
