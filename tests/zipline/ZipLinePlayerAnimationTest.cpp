// The rider's animation driver: the walk to the line and the celebration.
#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/CharacterAnimation.h"
#include "platform/animation/Animator.h"
#include "tests/support/MathAssertions.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/ZipLinePlayerAnimation.h"

namespace {

using hl::Vec3;
using ziptest::ZiplineScene;

// A later run with the rider's animator and its driver, the rider stopped on its first line.
class ZipLinePlayerAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZiplineScene::Veteran();
        s.Play();
        s.Frames(1);
        hl::GameObject& rider = s.rider->GetGameObject();
        // The animator is added before the driver, which ends up with it in anim, and with the
        // rider in Player, without either being assigned here.
        animator = content::AddRiderAnimator(rider);
        driver = rider.AddComponent<ZipLinePlayerAnimation>();
        driver->controller = s.zip;
        // The driver only raises signals; the controller starts the ride on the first and
        // completes the run on the second. Without these links the walk would end with nothing
        // moving.
        driver->onReadyToRide.Connect<&ZipLine_miniGame::OnStartedMoving>(s.zip);
        driver->onCelebrated.Connect<&ZipLine_miniGame::OnComplete>(s.zip);
        // Play has already set the rider going. Both flags are cleared so that finding them true
        // later proves the driver's signal arrived.
        s.rider->canMove = false;
        s.zip->GameCanWork = false;
    }
    ZiplineScene s;
    hl::Animator* animator = nullptr;
    ZipLinePlayerAnimation* driver = nullptr;
};

TEST_F(ZipLinePlayerAnimationTest, TheWalkToTheLineTakesDistanceOverSpeedThenASecondStandingBeforeTheRide) {
    EXPECT_EQ(driver->anim.Get(), animator);
    EXPECT_EQ(driver->Player.Get(), s.rider);
    // Three units before the line at speed 2 make a walk of 1.5 s; the ride may start one second
    // after that, at 2.5 s.
    s.rider->GetTransform().SetPosition(Vec3(0.0f, 0.5f, -3.0f));
    driver->StartWalking(2.0f);
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f * 0.7272f);
    // Half of the walk's time, so half of its way: z goes from -3 to -1.5, while the grip layer,
    // on its own one-second fade, is at 0.75.
    s.Seconds(0.75f);
    EXPECT_TRUE(hl::test::VecNear(s.rider->GetTransform().Position(), Vec3(0.0f, 0.5f, -1.5f), 0.05f));
    EXPECT_NEAR(animator->GetLayerWeight(1), 0.75f, 0.03f) << "the grip layer fades in over a second";
    s.Seconds(0.8f);
    // Level: the walk keeps its height.
    EXPECT_TRUE(hl::test::VecNear(s.rider->GetTransform().Position(), Vec3(0.0f, 0.5f, 0.0f), 1e-4f));
    // The walk's playback speed must not stay on for the animations that follow.
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_FALSE(s.rider->canMove);
    // 2.45 s in all, just short of the 2.5 s; the next wait brings it to 2.6 s, just past.
    s.Seconds(0.9f);
    EXPECT_FALSE(s.rider->canMove) << "a second standing under the line";
    s.Seconds(0.15f);
    EXPECT_TRUE(s.rider->canMove);
    EXPECT_TRUE(s.zip->GameCanWork);
    EXPECT_TRUE(animator->GetBool("WalkOnRope"));

    driver->ResetAnim();
    EXPECT_FALSE(animator->GetBool("WalkOnRope"));
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(ZipLinePlayerAnimationTest, AWalkOfNoDistancePutsTheRiderAtTheStartAtOnce) {
    // With no way to go the walk lasts 0 / 2 = 0 s, and a share of the way taken as time over
    // duration would be 0 / 0. A position that is not a number fails the check below.
    s.rider->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    driver->StartWalking(2.0f);
    s.Frames(1);
    EXPECT_TRUE(hl::test::VecNear(s.rider->GetTransform().Position(), Vec3(0.0f), 1e-5f));
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(ZipLinePlayerAnimationTest, TheCelebrationWalksToTheFinishSettlesTheLeanCompletesAndTurnsRound) {
    const Vec3 finish = s.finish->Position();
    // Four units at one unit a second: the rider is half way at 2 s and arrives at 4 s.
    s.rider->GetTransform().SetPosition(finish - Vec3(0.0f, 0.0f, 4.0f));
    s.rider->timer = 0.8f;
    // A strong lean at the start, so that a value near 0 at the finish shows it settling during
    // the walk.
    s.rider->smoothTimer = 0.8f;
    driver->Celebrate();
    EXPECT_FALSE(s.rider->CanRotate);
    EXPECT_FALSE(s.rider->dynamicRod.targetObject->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.33f);
    s.Seconds(2.0f);
    EXPECT_TRUE(hl::test::VecNear(s.rider->GetTransform().Position(), finish - Vec3(0.0f, 0.0f, 2.0f), 0.05f));
    EXPECT_FALSE(s.game->LevelCompleteScreen->ActiveSelf());
    // 4.05 s in all, just past the arrival. The screen was still hidden half way, so completion
    // belongs to the arrival and not to the call.
    s.Seconds(2.05f);
    EXPECT_TRUE(s.game->LevelCompleteScreen->ActiveSelf()) << "the run completes at the finish";
    EXPECT_LT(std::abs(s.rider->smoothTimer), 0.01f) << "the lean settled on the way";
    // The half turn begins after the arrival and has to be over within about 0.6 s.
    s.Seconds(0.55f);
    // A half turn to face back.
    EXPECT_TRUE(hl::test::VecNear(s.rider->GetTransform().Forward(), Vec3(0.0f, 0.0f, -1.0f), 1e-3f));
}

}  // namespace
