// The rider's animation driver (walk to the line, celebration) and the zipline's two camera helpers.
#include <gtest/gtest.h>

#include "content/CharacterAnimation.h"
#include "platform/animation/Animator.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/CameraMove.h"
#include "zipline/FollowPlayer.h"
#include "zipline/ZipLinePlayerAnimation.h"

namespace {

using hl::Vec3;
using ziptest::kDt;
using ziptest::ZiplineScene;

// The distance is compared with zero, so the tolerance bounds the whole offset and not each axis.
// A NaN in either vector fails too.
void ExpectNear(const Vec3& got, const Vec3& want, float tolerance) {
    EXPECT_NEAR(glm::length(got - want), 0.0f, tolerance)
        << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", " << want.y << ", " << want.z << ")";
}

// A later run with the rider's animator and its driver, the rider stopped on its first line.
class RiderAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZiplineScene::Veteran();
        s.Play();
        s.Frames(1);
        hl::GameObject& rider = s.rider->GetGameObject();
        // The animator goes on before the driver, which already holds it when a test begins, with
        // no frame in between.
        animator = content::AddRiderAnimator(rider);
        driver = rider.AddComponent<ZipLinePlayerAnimation>();
        // Both flags are cleared so that a test can see the end of the walk set them.
        s.rider->canMove = false;
        s.zip->GameCanWork = false;
    }
    ZiplineScene s;
    hl::Animator* animator = nullptr;
    ZipLinePlayerAnimation* driver = nullptr;
};

TEST_F(RiderAnimationTest, TheWalkToTheLineTakesDistanceOverSpeedThenASecondStandingBeforeTheRide) {
    EXPECT_EQ(driver->anim.Get(), animator);
    EXPECT_EQ(driver->Player.Get(), s.rider);
    s.rider->GetTransform().SetPosition(Vec3(0.0f, 0.5f, -3.0f));
    // Three units at a speed of 2 make a walk of 1.5 s; the times below are counted from here.
    driver->StartWalking(2.0f);
    // The clip is played at 0.7272 times the walking speed, here 1.4544.
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f * 0.7272f);
    // Half of the 1.5 s has passed, so half of the three units is left.
    s.Seconds(0.75f);
    ExpectNear(s.rider->GetTransform().Position(), Vec3(0.0f, 0.5f, -1.5f), 0.05f);
    EXPECT_NEAR(animator->GetLayerWeight(1), 0.75f, 0.03f) << "the grip layer fades in over a second";
    // At 1.55 s the walk is just over, and so is the one second fade of the grip layer.
    s.Seconds(0.8f);
    // Level: the walk keeps its height.
    ExpectNear(s.rider->GetTransform().Position(), Vec3(0.0f, 0.5f, 0.0f), 1e-4f);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_FALSE(s.rider->canMove);
    // The standing second runs from 1.5 s to 2.5 s. This reaches 2.45 s, just before its end.
    s.Seconds(0.9f);
    EXPECT_FALSE(s.rider->canMove) << "a second standing under the line";
    // At 2.6 s the second is over and the ride is released.
    s.Seconds(0.15f);
    EXPECT_TRUE(s.rider->canMove);
    EXPECT_TRUE(s.zip->GameCanWork);
    EXPECT_TRUE(animator->GetBool("WalkOnRope"));

    // The reset undoes at once what the walk built up: the grip layer drops to 0 without a fade.
    driver->ResetAnim();
    EXPECT_FALSE(animator->GetBool("WalkOnRope"));
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(RiderAnimationTest, AWalkOfNoDistancePutsTheRiderAtTheStartAtOnce) {
    s.rider->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    driver->StartWalking(2.0f);
    // No distance makes a walk of 0 s, so a single frame must finish it. A division by that zero
    // time would show as a NaN position and fail the check.
    s.Frames(1);
    ExpectNear(s.rider->GetTransform().Position(), Vec3(0.0f), 1e-5f);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(RiderAnimationTest, TheCelebrationWalksToTheFinishSettlesTheLeanCompletesAndTurnsRound) {
    const Vec3 finish = s.finish->Position();
    // Four units from the finish, with two left after two seconds, make this a walk of one unit a
    // second.
    s.rider->GetTransform().SetPosition(finish - Vec3(0.0f, 0.0f, 4.0f));
    // Both the lean and its smoothed value start off centre, so the settling has something to
    // undo.
    s.rider->timer = 0.8f;
    s.rider->smoothTimer = 0.8f;
    driver->Celebrate();
    EXPECT_FALSE(s.rider->CanRotate);
    // The rod's target object is switched off as soon as the celebration starts.
    EXPECT_FALSE(s.rider->dynamicRod.targetObject->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.33f);
    s.Seconds(2.0f);
    ExpectNear(s.rider->GetTransform().Position(), finish - Vec3(0.0f, 0.0f, 2.0f), 0.05f);
    // Halfway there the level must not be complete yet.
    EXPECT_FALSE(s.game->LevelCompleteScreen->ActiveSelf());
    // This reaches 4.05 s, just past the four seconds the walk takes.
    s.Seconds(2.05f);
    EXPECT_TRUE(s.game->LevelCompleteScreen->ActiveSelf()) << "the run completes at the finish";
    EXPECT_LT(std::abs(s.rider->smoothTimer), 0.01f) << "the lean settled on the way";
    // The turn begins after the walk and must be done by 4.6 s.
    s.Seconds(0.55f);
    // A half turn to face back.
    ExpectNear(s.rider->GetTransform().Forward(), Vec3(0.0f, 0.0f, -1.0f), 1e-3f);
}

// --- cameras -----------------------------------------------------------------------------------------

TEST(ZiplineCamerasTest, TheRigKeepsItsWorldOffsetFromTheRiderWhateverTheRiderTurns) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    hl::GameObject* rig = hl::GameObject::Create("Rig");
    rig->GetTransform().SetPosition(Vec3(3.0f, 2.0f, -6.0f));
    auto* follow = rig->AddComponent<FollowPlayer>();
    s.Frames(1);
    EXPECT_EQ(follow->controller.Get(), s.zip);
    // The offset is taken from the component and not from the positions set above, so the test
    // doesn't depend on how it is worked out.
    const Vec3 offset = follow->offset;
    s.Seconds(1.0f);
    s.rider->GetTransform().SetRotation(hl::Quaternion::Euler(0.0f, 90.0f, 20.0f));
    s.Frames(1);
    // The rider has both ridden on and turned by now, so the difference of the two positions must
    // still equal the offset in world axes.
    ExpectNear(rig->GetTransform().Position() - s.rider->GetTransform().Position(), offset, 1e-4f);
    // The rig must not pick up the rider's 90 degree yaw either.
    EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().y, 0.0f, 1e-4f);
}

TEST(ZiplineCamerasTest, AnAutoRotatingRigTurnsTwoDegreesASecond) {
    ZiplineScene s;
    s.Load();
    auto* follow = hl::GameObject::Create("Rig")->AddComponent<FollowPlayer>();
    // The spin is off unless asked for: the rig in the test above keeps a yaw of 0.
    follow->AutoRotate = true;
    s.Seconds(45.0f);
    EXPECT_NEAR(follow->GetTransform().LocalEulerAngles().y, 90.0f, 0.05f);
}

TEST(ZiplineCamerasTest, ABoostPullsTheCameraOutAndItComesHomeTwiceAsFast) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    hl::GameObject* rig = hl::GameObject::Create("Rig");
    hl::GameObject* holder = hl::GameObject::Create("CamAdapter", &rig->GetTransform());
    hl::GameObject* far = hl::GameObject::Create("FarPos", &rig->GetTransform());
    // The holder and the far point share a parent, so their local positions can be compared
    // directly.
    holder->GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    far->GetTransform().SetLocalPosition(Vec3(0.0f, 3.0f, -6.0f));
    auto* move = rig->AddComponent<CameraMove>();
    move->CamAdapter = holder;
    move->farPos = far;
    // InitPos is recorded in this frame, before the boost moves the holder away from home.
    s.Frames(1);
    EXPECT_EQ(move->InitPos, Vec3(0.0f, 1.0f, 0.0f));
    const float gap = glm::length(far->GetTransform().LocalPosition() - move->InitPos);

    s.zip->ActiveBoost(Vec3(0.0f));
    s.Seconds(3.0f - kDt);
    // What is measured is the way still to go, which shrinks towards 0 but need not reach it.
    const float outLeft = glm::length(far->GetTransform().LocalPosition() - holder->GetTransform().LocalPosition());
    EXPECT_NEAR(outLeft / gap, 0.05f, 0.01f) << "about 95 % of the way out";
    // Going home gets half the time of going out, yet must leave nearly as small a share; this is
    // what shows the doubled rate.
    s.Seconds(1.5f + kDt);
    const float homeLeft = glm::length(holder->GetTransform().LocalPosition() - move->InitPos);
    EXPECT_LT(homeLeft / gap, 0.07f) << "most of the way home within 1.5 s";
}

}  // namespace
