// The hands' goals on the rod: their targets, their layer and their fades.
#include <gtest/gtest.h>

#include "character/IKSetup.h"
#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;
constexpr float kDt = WalkerScene::kDt;

TEST(IKSetupTest, TheHandsGoToTheirTargetsOnLayerZeroOnlyAndAfterAWinTheFadeCountsDownInASecond) {
    WalkerScene scene;
    content::WalkerRig rig = content::BuildWalker("Character");
    hl::Animator* animator = content::AddWalkerAnimator(*rig.body.root);
    auto* ik = rig.body.root->AddComponent<IKSetup>();
    ik->anim = animator;
    ik->leftHand = IKData{rig.leftHandTarget, 1.0f, 0.5f};
    // The four weights all differ, so a swapped hand, or a position weight used for rotation,
    // would show in the checks below.
    ik->rightHand = IKData{rig.rightHandTarget, 0.8f, 0.25f};
    scene.Tick();

    ik->shouldWork = true;
    ik->OnAnimatorIK(1);
    EXPECT_EQ(animator->GetIKPositionWeight(hl::AvatarIKGoal::LeftHand), 0.0f) << "other layers: nothing";
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPosition(hl::AvatarIKGoal::LeftHand), rig.leftHandTarget->Position());
    EXPECT_EQ(animator->GetIKPositionWeight(hl::AvatarIKGoal::RightHand), 0.8f);
    EXPECT_EQ(animator->GetIKRotationWeight(hl::AvatarIKGoal::RightHand), 0.25f);

    ik->shouldWork = false;
    // Each call on layer 0 takes one frame's time off the fade. This call and the 59 in the loop
    // make 60, which must bring it from 1 to zero or less than one step below.
    ik->lerpedTime = 1.0f;
    ik->OnAnimatorIK(0);
    EXPECT_NEAR(ik->lerpedTime, 1.0f - kDt, 1e-6f);
    for (int i = 0; i < 59; ++i) ik->OnAnimatorIK(0);
    EXPECT_LE(ik->lerpedTime, 1e-4f);
    EXPECT_GT(ik->lerpedTime, -kDt);
    EXPECT_LE(animator->GetLayerWeight(0), 1e-4f) << "the base layer has faded out under the celebration";
}

TEST(IKSetupTest, SetUpIKRampsBothHandsInOverASecond) {
    WalkerScene scene;
    auto* ik = scene.walker->GetGameObject().AddComponent<IKSetup>();
    ik->anim = scene.animator;
    scene.Tick();
    ik->shouldWork = false;
    ik->SetUpIK();
    EXPECT_TRUE(ik->shouldWork);
    // SetUpIK takes the first step of the ramp itself, before a frame has run. That is why 29 more
    // frames give 30 frames' worth of weight.
    EXPECT_NEAR(ik->leftHand.positionWeight, kDt, 1e-6f);
    scene.Frames(29);
    EXPECT_NEAR(ik->rightHand.positionWeight, 30 * kDt, 1e-4f);
    scene.Frames(40);
    EXPECT_GE(ik->leftHand.positionWeight, 1.0f);
    // The step that reaches 1 may overshoot it, so up to one frame's time above 1 is accepted; 70
    // steps without a stop would go further.
    EXPECT_LT(ik->leftHand.positionWeight, 1.0f + kDt + 1e-4f);
}

}  // namespace
