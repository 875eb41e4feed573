// The slackline's other parts in small scenes: the bird's visit, the walks and the celebration of
// the animation driver, the hands' goals, the flock's laps, the footfalls, the controller and the
// registry with its task.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "character/IKSetup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "platform/render/RenderSettings.h"
#include "platform/spline/Spline.h"
#include "shell/GameData.h"
#include "shell/SlackLine_Adapter.h"
#include "slackline/BirdsFlock.h"
#include "slackline/FootStep.h"
#include "tests/support/TraceCapture.h"
#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;
using hl::Vec3;
// Plays short scenes against the slackline's parts and checks their public state, the animator or
// captured trace events. Every test builds its own WalkerScene, whose engine supplies the frame
// time, then sets fields or calls methods directly and steps whole frames. Times in seconds become
// frame counts through FramesFor, and many checks sit a frame or two either side of the moment
// they are after. Some calls do their first step at once, before the next frame, and the counts
// allow for that.
constexpr float kDt = WalkerScene::kDt;

// Adding a half before the cast rounds to the nearest frame. Plain truncation could turn 1 second
// into 59 frames when the float division lands just under 60. It suits times of zero or more only.
int FramesFor(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

// --- the sitting bird ----------------------------------------------------------------------------

TEST(SittingBirdTest, ItFliesInLandsOnTheRodPushesTheWalkerAndLeavesAfterThreeToFiveSeconds) {
    WalkerScene scene;
    scene.OnRope(0.4f, true);  // the tutorial: the pushed walker cannot fall
    scene.Tick();  // the bird's first frame hides it
    EXPECT_FALSE(scene.bird->ActiveSelf());

    scene.sittingBird->BirdShouldSit();
    EXPECT_TRUE(scene.sittingBird->isSitting);
    EXPECT_TRUE(scene.bird->ActiveSelf());
    EXPECT_FALSE(scene.walker->BirdIsSitting) << "not before it lands";
    // With sitDuration at 1 second this is 61 frames, one past the end of the approach, so the
    // bird has landed by the checks below.
    scene.Frames(FramesFor(scene.sittingBird->sitDuration) + 1);

    hl::Transform* spot = scene.sittingBird->targetSide;
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(scene.bird->GetTransform().Parent(), spot) << "it rides on the rod";
    EXPECT_TRUE(scene.walker->BirdIsSitting);
    // The landing side isn't fixed, so the test reads it from targetSide and expects the push
    // towards that side: +1 for the right spot, -1 for the left.
    EXPECT_EQ(scene.walker->weightDir, spot == scene.rightSide ? 1.0f : -1.0f);
    EXPECT_FLOAT_EQ(scene.walker->TiltForce, SittingBird::kWeight);

    int sat = 0;
    // Counts the frames until the rod is released. The limit of 6 seconds, 360 frames, keeps the
    // loop finite if that doesn't happen.
    while (scene.walker->BirdIsSitting && sat < FramesFor(6.0f)) {
        scene.Tick();
        ++sat;
    }
    // The stay varies between kMinSit and kMaxSit, and a frame of slack at both ends absorbs
    // rounding to whole frames.
    EXPECT_GE(sat, FramesFor(SittingBird::kMinSit) - 1);
    EXPECT_LE(sat, FramesFor(SittingBird::kMaxSit) + 1);
    EXPECT_FLOAT_EQ(scene.walker->TiltForce, scene.walker->initialTilt) << "the walker's own drift returns";
    scene.Frames(FramesFor(scene.sittingBird->flyDuration) + 2);
    EXPECT_FALSE(scene.bird->ActiveSelf());
    EXPECT_FALSE(scene.sittingBird->isSitting);
}

TEST(SittingBirdTest, NoVisitStartsWhileOneIsUnderWayDuringAJumpOrOnceTheAttemptStopped) {
    struct Case {
        const char* name;
        bool visiting, jumping, stopped;
    };
    // Every case sets just one of the three conditions, so a wrong result points to the condition
    // that was missed.
    for (const Case c : {Case{"visiting", true, false, false}, Case{"jumping", false, true, false},
                         Case{"stopped", false, false, true}}) {
        WalkerScene scene;
        scene.OnRope(0.4f);
        scene.Tick();
        if (c.visiting) scene.sittingBird->BirdShouldSit();
        // This position and the one taken a frame later are compared below, to show that a visit
        // in progress is moving when the second request comes.
        const hl::Vec3 at = scene.bird->GetTransform().Position();
        scene.walker->IsJumping = c.jumping;
        scene.controller->GameCanWork = !c.stopped;
        scene.Tick();
        const hl::Vec3 before = scene.bird->GetTransform().Position();
        scene.sittingBird->BirdShouldSit();
        // The second request must change nothing: a running visit stays on, and in the other two
        // cases the bird stays hidden.
        EXPECT_EQ(scene.sittingBird->isSitting, c.visiting) << c.name;
        EXPECT_EQ(scene.bird->ActiveSelf(), c.visiting) << c.name;
        if (c.visiting) {
            EXPECT_NE(before, at) << "the first approach goes on";
        }
    }
}

TEST(SittingBirdTest, AFallDuringTheApproachSendsItAwayAndAForcedResetHidesItAtOnce) {
    WalkerScene scene;
    scene.OnRope(0.4f, true);
    scene.Tick();
    scene.sittingBird->BirdShouldSit();
    scene.Frames(5);
    // Loads the rod by hand in mid-approach. The bird hasn't landed after 5 of its 60 frames, so
    // without this the flag would be false anyway and its release couldn't be seen.
    scene.walker->SetWeightOnRod(true, 1.0f, 0.5f);  // the wind happens to load the rod
    scene.sittingBird->ResetBirdState(false);
    EXPECT_TRUE(scene.bird->ActiveSelf()) << "it flies off from where it is";
    scene.Tick();
    EXPECT_FALSE(scene.walker->BirdIsSitting) << "the rod is released though the bird never landed";
    scene.Frames(FramesFor(scene.sittingBird->flyDuration) + 2);
    EXPECT_FALSE(scene.bird->ActiveSelf());

    scene.sittingBird->BirdShouldSit();
    // Lets a second visit reach its landing, so that the forced reset meets a bird that already
    // weighs on the rod.
    scene.Frames(FramesFor(scene.sittingBird->sitDuration) + 1);
    ASSERT_TRUE(scene.walker->BirdIsSitting);
    scene.sittingBird->ResetBirdState(true);
    EXPECT_FALSE(scene.bird->ActiveSelf());
    EXPECT_FALSE(scene.sittingBird->isSitting);
    EXPECT_TRUE(scene.walker->BirdIsSitting) << "a forced reset leaves the rod alone";
}

// --- the animation driver ---------------------------------------------------------------------

TEST(AnimationHandlerTest, TheWalkOntoTheRopeCoversItsDistanceAtTheSpeedThenIdlesASecondBeforeTheRopeWalk) {
    struct Case {
        float behind;  // units from the rope's start
        float speed;
    };
    // The first two cases walk for 3 seconds (180 frames) and 1 second (60 frames). The third
    // starts right at the rope, where there is no distance to cover.
    for (const Case c : {Case{3.0f, 1.0f}, Case{2.0f, 2.0f}, Case{0.0f, 1.0f}}) {
        WalkerScene scene;
        scene.Tick();
        scene.controller->GetGameObject().SetActive(true);
        const Vec3 ropeStart = scene.rope->GetPositionAtCurve(false, 0.0f);
        scene.walker->GetTransform().SetPosition(ropeStart - Vec3(0.0f, 0.0f, c.behind));
        scene.handler->StartWalking(c.speed);  // its first step now
        const int walk = c.behind > 0.0f ? FramesFor(c.behind / c.speed) : 1;
        // StartWalking has already made one step, so after walk - 2 frames the walker is one step
        // short: 179 of 180 in the first case, about 0.017 units before the rope. For the case
        // with no distance the count is -1 and Frames does nothing.
        scene.Frames(walk - 2);
        if (c.behind > 0.0f) {
            EXPECT_LT(scene.walker->GetTransform().Position().z, ropeStart.z - 1e-3f) << c.behind;
            EXPECT_NEAR(scene.animator->Speed(), c.speed * AnimationHandler::kPlatformStride, 1e-6f);
        }
        scene.Frames(3);  // the step that reaches the end, and the one that finds it reached
        EXPECT_NEAR(scene.walker->GetTransform().Position().z, ropeStart.z, 1e-3f) << "arrived, " << c.behind;
        EXPECT_EQ(scene.animator->Speed(), 1.0f);
        EXPECT_FALSE(scene.controller->GameCanWork) << "a second of idle first";
        // Waits out the idle time with a frame to spare. GameCanWork is the sign that the rope
        // walk has begun.
        scene.Frames(FramesFor(AnimationHandler::kIdleBeforeRope) + 1);
        EXPECT_TRUE(scene.controller->GameCanWork) << "then the rope walk, " << c.behind;
    }
}

TEST(AnimationHandlerTest, AFallPlaysAtSpeedOneEvenFromAFrozenWalk) {
    WalkerScene scene;
    scene.OnRope();
    // Freezes the animator first, so that a speed of 1 afterwards must come from PlayerIsFalling.
    scene.animator->SetSpeed(0.0f);
    scene.handler->PlayerIsFalling();
    EXPECT_EQ(scene.animator->Speed(), 1.0f);
}

TEST(AnimationHandlerTest, TheCelebrationSwapsTheRodWalksToTheWinPointThenTurnsInHalfASecond) {
    WalkerScene scene;
    // Progress 1 is the end of the rope, so the next tick counts as an arrival.
    scene.OnRope(1.0f);
    scene.Tick();  // arrival: the controller starts the celebration
    ASSERT_FALSE(scene.controller->GameCanWork);
    EXPECT_TRUE(scene.fakeRod->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.rod->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.walker->CanRotate);

    // Measured after the arrival tick, since the walk to the win point starts from where the
    // walker stands now. Its length in frames is this distance over kWinWalkSpeed; the checks stop
    // just short of that and then just past it.
    const float distance = hl::Mathf::Distance(scene.walker->GetTransform().Position(), scene.winPos->Position());
    scene.Frames(FramesFor(distance / AnimationHandler::kWinWalkSpeed) - 2);
    EXPECT_GT(hl::Mathf::Distance(scene.walker->GetTransform().Position(), scene.winPos->Position()), 1e-3f);
    EXPECT_GT(scene.walker->GetTransform().Forward().z, 0.99f) << "no turn before the win point";
    scene.Frames(3);
    EXPECT_NEAR(hl::Mathf::Distance(scene.walker->GetTransform().Position(), scene.winPos->Position()), 0.0f, 1e-3f);
    scene.Frames(FramesFor(0.5f) + 1);
    // The walker faced +z along the rope, so a forward z near -1 means a half turn. The limit of
    // 0.99 leaves about 8 degrees of tolerance.
    EXPECT_LT(scene.walker->GetTransform().Forward().z, -0.99f) << "turned round";
}

// --- the hands ------------------------------------------------------------------------------------

TEST(IKSetupTest, TheHandsGoToTheirTargetsOnLayerZeroOnlyAndAfterAWinTheFadeCountsDownInASecond) {
    WalkerScene scene;
    // The hands belong to a rig of their own, not to the scene's walker. The scene is here for its
    // engine and frame time.
    content::WalkerRig rig = content::BuildWalker("Character");
    hl::Animator* animator = content::AddWalkerAnimator(*rig.body.root);
    auto* ik = rig.body.root->AddComponent<IKSetup>();
    ik->anim = animator;
    // The two numbers are the position weight and then the rotation weight. They differ for the
    // right hand, so a mix-up would show.
    ik->leftHand = IKData{rig.leftHandTarget, 1.0f, 0.5f};
    ik->rightHand = IKData{rig.rightHandTarget, 0.8f, 0.25f};
    scene.Tick();

    ik->shouldWork = true;
    // Layer 1 has to come first: once layer 0 has run, the weights are set and an ignored call
    // would look the same as one that wrote them.
    ik->OnAnimatorIK(1);
    EXPECT_EQ(animator->GetIKPositionWeight(hl::AvatarIKGoal::LeftHand), 0.0f) << "other layers: nothing";
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPosition(hl::AvatarIKGoal::LeftHand), rig.leftHandTarget->Position());
    EXPECT_EQ(animator->GetIKPositionWeight(hl::AvatarIKGoal::RightHand), 0.8f);
    EXPECT_EQ(animator->GetIKRotationWeight(hl::AvatarIKGoal::RightHand), 0.25f);

    ik->shouldWork = false;
    // From here OnAnimatorIK is called by hand with no ticks between. Every call takes one frame
    // time off lerpedTime, so the call below and the 59 after it bring it from 1 down to about 0.
    ik->lerpedTime = 1.0f;
    ik->OnAnimatorIK(0);
    EXPECT_NEAR(ik->lerpedTime, 1.0f - kDt, 1e-6f);
    for (int i = 0; i < 59; ++i) ik->OnAnimatorIK(0);
    EXPECT_LE(ik->lerpedTime, 1e-4f);
    // Rounding can leave the sum slightly above or below zero, but it must not be a whole step
    // under.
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
    // SetUpIK makes its first step within the call, so the weight is already one frame time before
    // any tick.
    EXPECT_NEAR(ik->leftHand.positionWeight, kDt, 1e-6f);
    // With the step already made, 29 frames give 30 steps, a weight of 0.5.
    scene.Frames(29);
    EXPECT_NEAR(ik->rightHand.positionWeight, 30 * kDt, 1e-4f);
    scene.Frames(40);
    EXPECT_GE(ik->leftHand.positionWeight, 1.0f);
    // By now 70 frame times have passed, which would give about 1.17 if the ramp ran on. It has to
    // stop at the first step that reaches 1, which may overshoot by one step at most.
    EXPECT_LT(ik->leftHand.positionWeight, 1.0f + kDt + 1e-4f);
}

// --- the flock --------------------------------------------------------------------------------

TEST(BirdsFlockTest, OneLapTakesASegmentTimeForEachSegmentWhateverItsLength) {
    WalkerScene scene;
    hl::GameObject* path = hl::GameObject::Create("FlockPath");
    auto* spline = path->AddComponent<hl::Spline>();
    spline->AddNode(Vec3(0, 0, 0), Vec3(0, 0, 1));
    spline->AddNode(Vec3(0, 0, 2), Vec3(0, 0, 3));      // a short segment ...
    spline->AddNode(Vec3(0, 0, 40), Vec3(0, 0, 41));    // ... and a long one
    hl::Transform* flock = &hl::GameObject::Create("Flock", &path->GetTransform())->GetTransform();
    auto* laps = path->AddComponent<BirdsFlock>();
    // The time is per segment, not per lap: half a second is 30 frames for the 2-unit segment and
    // again for the 38-unit one.
    laps->DurationInSecond = 0.5f;
    laps->spline = spline;
    laps->targetObj = flock;
    scene.Tick();
    EXPECT_EQ(laps->nodesCount, 3);
    EXPECT_EQ(laps->lastNode, &spline->Node(2));

    // The tick above made the first step, so 29 more give 30 of 30 and rate 1, which is the second
    // node. The whole part of rate counts finished segments.
    scene.Frames(FramesFor(0.5f) - 1);  // the first frame counted too
    EXPECT_NEAR(laps->rate, 1.0f, 1e-3f);
    EXPECT_NEAR(flock->LocalPosition().z, 2.0f, 0.05f) << "one segment in half a second";
    // Rate is now 59/30, about 1.97, one step before the last node, hence the wider tolerance on
    // the position.
    scene.Frames(FramesFor(0.5f) - 1);
    EXPECT_NEAR(flock->LocalPosition().z, 40.0f, 0.5f);
    // Two more steps carry rate past 2, the end of the last segment, and it drops back towards 0.
    scene.Frames(2);
    EXPECT_LT(laps->rate, 0.1f) << "the lap starts over";
    EXPECT_LT(flock->LocalPosition().z, 0.5f);
}

// --- footfalls --------------------------------------------------------------------------------------

TEST(FootStepTest, EachFootfallBuzzesInItsRangeAndTestsTheWalkersStability) {
    WalkerScene scene;
    auto* feet = scene.walker->GetGameObject().AddComponent<FootStep>();
    scene.OnRope();
    hl::test::TraceCapture trace;
    // The checks below ask for the exact ends of both ranges, 50 possible lengths on the left and
    // 60 on the right, so many footfalls are needed for the ends to turn up.
    for (int i = 0; i < 200; ++i) {
        feet->LeftFoot();
        feet->RightFoot();
    }
    std::set<long long> left, right;
    const auto buzzes = trace.Events("vibrate");
    ASSERT_EQ(buzzes.size(), 400u);
    // The trace keeps the order of the calls, so even indices are left footfalls and odd ones
    // right. The sets are sorted, which puts the shortest buzz first and the longest last.
    for (std::size_t i = 0; i < buzzes.size(); ++i) (i % 2 == 0 ? left : right).insert(buzzes[i]["ms"].get<long long>());
    EXPECT_EQ(*left.begin(), 30);
    EXPECT_EQ(*left.rbegin(), 79);
    EXPECT_EQ(*right.begin(), 20);
    EXPECT_EQ(*right.rbegin(), 79);

    // A roll of 22 degrees lies between the stop angle of 20 and the fall angle of 35, so the
    // walker should halt and not fall.
    scene.Roll(WalkerScene::kStopAngle + 2.0f);
    scene.Tick();
    feet->LeftFoot();
    EXPECT_FALSE(scene.walker->IsStable) << "a walker leaning too far halts at its next step";
}

// --- the controller ---------------------------------------------------------------------------

TEST(BalanceWalkMiniGameTest, ResetMakesTutorialsUntilTwoCompletionsAndShowsOneWalkerModel) {
    // The values sit on both sides of the limit: 0 and 1 still give a tutorial, while 2 is the
    // first count that doesn't.
    for (const int completed : {0, 1, 2, 5}) {
        WalkerScene scene;
        GameData::SL_Tutorial(completed);
        hl::GameObject* second = hl::GameObject::Create("SecondWalker");
        // With two walkers registered, Reset has a choice to make. Either may be shown, so the
        // checks count the visible ones and accept both values of PlayerID, which starts at 1.
        scene.controller->Players.push_back(second->AddComponent<WalkingPlayer>());
        scene.controller->Reset();
        EXPECT_EQ(scene.controller->isTutorial, completed < 2) << completed;
        EXPECT_FALSE(scene.controller->GetGameObject().ActiveSelf());
        EXPECT_FALSE(scene.leftHint->ActiveSelf());
        const int shown = (scene.walker->GetGameObject().ActiveSelf() ? 1 : 0) + (second->ActiveSelf() ? 1 : 0);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(scene.controller->PlayerID == 1 || scene.controller->PlayerID == 2);
    }
}

TEST(BalanceWalkMiniGameTest, AGustTurnsTheWindToOneSideAimsTheCameraOffAndPushesTheWalker) {
    WalkerScene scene;
    hl::GameObject* wind = hl::GameObject::Create("WindParticles");
    // The particle system sits on a child of the object given to the controller, so the checks
    // fail if only the parent is searched.
    auto* streaks = hl::GameObject::Create("Streaks", &wind->GetTransform())->AddComponent<hl::ParticleSystem>();
    scene.controller->WindParticles = wind;
    scene.OnRope();
    scene.controller->Wind(false);
    EXPECT_FALSE(streaks->emission.enabled) << "children's systems too";

    std::set<float> sides;
    for (int i = 0; i < 20; ++i) {
        // TogleWind flips the wind, so starting from false makes the first call below begin a gust
        // and the second end it.
        scene.controller->isWind = false;
        scene.controller->TogleWind();
        EXPECT_TRUE(streaks->emission.enabled);
        const float yaw = wind->GetTransform().LocalEulerAngles().y;
        const float dir = scene.walker->weightDir;
        EXPECT_TRUE(dir == 1.0f || dir == -1.0f);
        // Angles read back run from 0 to 360, so a turn of -90 degrees appears as 270.
        EXPECT_NEAR(yaw, dir > 0.0f ? 90.0f : 270.0f, 1e-3f) << "the streaks blow the way the walker is pushed";
        EXPECT_FLOAT_EQ(scene.walker->TiltForce, BalanceWalk_MiniGame::kWindForce);
        // Wind and bird load the rod through the same flag, so BirdIsSitting is true in a gust
        // even though no bird has landed.
        EXPECT_TRUE(scene.walker->BirdIsSitting);
        sides.insert(dir);
        scene.controller->TogleWind();
        EXPECT_FALSE(streaks->emission.enabled);
        EXPECT_FALSE(scene.walker->BirdIsSitting) << "the gust's end releases the rod";
    }
    // The side varies from gust to gust. If both are equally likely, 20 gusts all on one side
    // happen about once in 500,000 runs.
    EXPECT_EQ(sides.size(), 2u) << "either side";
}

TEST(BalanceWalkMiniGameTest, CompletionCountsTheRunAndSendsTheTutorialEventOnlyInTheTutorial) {
    for (const bool tutorial : {true, false}) {
        WalkerScene scene;
        GameData::SlackLineLevel(3);
        // The three counters get different values so they can't be confused. The event's number
        // must be 5, which only Tutorial holds at this point.
        GameData::SL_Tutorial(tutorial ? 1 : 4);
        GameData::Tutorial(5);
        scene.OnRope(0.5f, tutorial);
        hl::Analytics::DisableLogFile();
        hl::Analytics::Initialize();
        hl::test::TraceCapture trace;
        scene.controller->OnComplete();
        EXPECT_EQ(GameData::SlackLineLevel(), 4);
        // The slackline's own tutorial count rises in both passes, 1 to 2 and 4 to 5. Only the
        // event depends on the tutorial flag.
        EXPECT_EQ(GameData::SL_Tutorial(), tutorial ? 2 : 5);
        bool designEvent = false;
        for (const auto& e : trace.Events("analytics")) designEvent = designEvent || e["id"] == "Slack Tutorial Comp 5";
        EXPECT_EQ(designEvent, tutorial) << "the zipline's shared counter names the event";
        hl::Analytics::Shutdown();
    }
}

TEST(BalanceWalkMiniGameTest, JumpsOnlyWhileTheAttemptRunsAndTheNextRopeWraps) {
    WalkerScene scene;
    scene.OnRope(0.5f);
    // The refused jump is tried first, while IsJumping is still false. After a jump that was
    // allowed, the flag couldn't show a refusal.
    scene.controller->GameCanWork = false;
    scene.controller->JumpPlayer();
    EXPECT_FALSE(scene.walker->IsJumping);
    scene.controller->GameCanWork = true;
    scene.controller->JumpPlayer();
    EXPECT_TRUE(scene.walker->IsJumping);

    DynamicRope* second = content::BuildSlacklineRope();
    scene.controller->allRopes.push_back(second);
    scene.controller->ActivateNextRope();
    EXPECT_EQ(scene.controller->currentRope, 1);
    EXPECT_EQ(scene.walker->dynamicRope.Get(), second);
    // Moving on must also switch the old rope off and start the new one from its beginning.
    EXPECT_FALSE(scene.rope->IsEnabled());
    EXPECT_EQ(second->distanceCovered, 0.0f);
    scene.controller->ActivateNextRope();
    // With two ropes the index goes from 1 back to 0.
    EXPECT_EQ(scene.controller->currentRope, 0) << "past the last rope: the first again";
}

// --- the registry and the task ------------------------------------------------------------------

TEST(SlackLineAdapterTest, EnabledWithoutAutoItShowsTheMiniGameWithItsFogAndItsSetupStartsAnAttempt) {
    WalkerScene scene;
    scene.Tick();
    EXPECT_EQ(MiniGames::instance->Slackline_MiniGame.Get(), scene.controller);
    EXPECT_FALSE(scene.controller->GetGameObject().ActiveSelf()) << "the registry's reset hid the mini-game";

    scene.controller->fog.Enable = true;
    scene.controller->fog.distance = 0.02f;
    hl::GameObject* task = hl::GameObject::Create("Task");
    // The task stays inactive while the adapter is added, so that Auto is already false when
    // SetActive(true) enables it. On an active object, enabling would come before that assignment.
    task->SetActive(false);
    auto* adapter = task->AddComponent<SlackLine_Adapter>();
    adapter->Auto = false;
    task->SetActive(true);
    EXPECT_TRUE(scene.controller->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hl::RenderSettings::Fog());
    EXPECT_FLOAT_EQ(hl::RenderSettings::FogDensity(), 0.02f);

    // Setup ties the player to the rope and switches the rope on, but GameCanWork stays false
    // until the walk and the idle after it are over.
    adapter->OnSetup();
    EXPECT_EQ(scene.controller->currentPlayer.Get(), scene.walker);
    EXPECT_EQ(scene.walker->dynamicRope.Get(), scene.rope);
    EXPECT_TRUE(scene.rope->IsEnabled());
    EXPECT_FALSE(scene.controller->GameCanWork) << "the walk onto the rope comes first";
}

}  // namespace
