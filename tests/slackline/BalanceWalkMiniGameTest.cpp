// The slackline controller: its reset, the gusts, a completion and the jumps between ropes.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "shell/flow/GameData.h"
#include "tests/slackline/WalkerScene.h"
#include "tests/support/TraceCapture.h"

namespace {

using slacklinetest::WalkerScene;

TEST(BalanceWalkMiniGameTest, ResetMakesTutorialsUntilTwoCompletionsAndShowsOneWalkerModel) {
    // 0 and 1 lie below the limit of two completions, 2 sits on it and 5 lies beyond. Each value
    // gets its own scene, so no state carries over from the previous Reset.
    for (const int completed : {0, 1, 2, 5}) {
        WalkerScene scene;
        GameData::SL_Tutorial(completed);
        hl::GameObject* second = hl::GameObject::Create("SecondWalker");
        scene.controller->Players.push_back(second->AddComponent<WalkingPlayer>());
        scene.controller->Reset();
        EXPECT_EQ(scene.controller->isTutorial, completed < 2) << completed;
        EXPECT_FALSE(scene.controller->GetGameObject().ActiveSelf());
        EXPECT_FALSE(scene.leftHint->ActiveSelf());
        // Either model may be the one shown, so the test counts the active ones instead of naming
        // one; PlayerID is likewise accepted as 1 or 2.
        const int shown = (scene.walker->GetGameObject().ActiveSelf() ? 1 : 0) + (second->ActiveSelf() ? 1 : 0);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(scene.controller->PlayerID == 1 || scene.controller->PlayerID == 2);
    }
}

TEST(BalanceWalkMiniGameTest, AGustTurnsTheWindToOneSideAimsTheCameraOffAndPushesTheWalker) {
    WalkerScene scene;
    hl::GameObject* wind = hl::GameObject::Create("WindParticles");
    auto* streaks = hl::GameObject::Create("Streaks", &wind->GetTransform())->AddComponent<hl::ParticleSystem>();
    scene.controller->WindParticles = wind;
    scene.OnRope();
    scene.controller->Wind(false);
    EXPECT_FALSE(streaks->emission.enabled) << "children's systems too";

    std::set<float> sides;
    // The side varies from gust to gust. If both are equally likely, twenty gusts all fall on one
    // side about once in 500,000 runs, so the check for two sides hardly ever fails by chance.
    for (int i = 0; i < 20; ++i) {
        // TogleWind acts on this flag: with it cleared, the first call of the pass starts a gust
        // and the second one ends it.
        scene.controller->isWind = false;
        scene.controller->TogleWind();
        EXPECT_TRUE(streaks->emission.enabled);
        const float yaw = wind->GetTransform().LocalEulerAngles().y;
        const float dir = scene.walker->weightDir;
        EXPECT_TRUE(dir == 1.0f || dir == -1.0f);
        // A push of +1 goes with a yaw of 90 degrees and a push of -1 with 270, which is -90 read
        // back in the range 0 to 360.
        EXPECT_NEAR(yaw, dir > 0.0f ? 90.0f : 270.0f, 1e-3f) << "the streaks blow the way the walker is pushed";
        EXPECT_FLOAT_EQ(scene.walker->TiltForce, BalanceWalk_MiniGame::kWindForce);
        // A gust reaches the walker through this flag together with weightDir and TiltForce, so
        // its end has to clear the flag again.
        EXPECT_TRUE(scene.walker->BirdIsSitting);
        sides.insert(dir);
        scene.controller->TogleWind();
        EXPECT_FALSE(streaks->emission.enabled);
        EXPECT_FALSE(scene.walker->BirdIsSitting) << "the gust's end releases the rod";
    }
    EXPECT_EQ(sides.size(), 2u) << "either side";
}

TEST(BalanceWalkMiniGameTest, CompletionCountsTheRunAndSendsTheTutorialEventOnlyInTheTutorial) {
    for (const bool tutorial : {true, false}) {
        WalkerScene scene;
        GameData::SlackLineLevel(3);
        GameData::SL_Tutorial(tutorial ? 1 : 4);
        GameData::Tutorial(5);
        scene.OnRope(0.5f, tutorial);
        // Analytics is started before OnComplete so that the event can be sent, and shut down at
        // the end of each pass so that the second run starts it afresh.
        hl::Analytics::DisableLogFile();
        hl::Analytics::Initialize();
        hl::test::TraceCapture trace;
        // Both runs raise the level from 3 to 4 and the slackline's own tutorial count by one,
        // from 1 to 2 or from 4 to 5. The event's name takes its 5 from GameData::Tutorial, a
        // separate counter.
        scene.controller->OnComplete();
        EXPECT_EQ(GameData::SlackLineLevel(), 4);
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
    // GameCanWork gates the jump: the same call is ignored while it is false and starts a jump
    // once it is true.
    scene.controller->GameCanWork = false;
    scene.controller->JumpPlayer();
    EXPECT_FALSE(scene.walker->IsJumping);
    scene.controller->GameCanWork = true;
    scene.controller->JumpPlayer();
    EXPECT_TRUE(scene.walker->IsJumping);

    DynamicRope* second = content::BuildSlacklineRope();
    scene.controller->allRopes.push_back(second);
    // With two ropes the index goes 0, 1, 0. Each switch has to move the walker's reference as
    // well as the index, turn off the rope being left and start the new one at distance 0.
    scene.controller->ActivateNextRope();
    EXPECT_EQ(scene.controller->currentRope, 1);
    EXPECT_EQ(scene.walker->dynamicRope.Get(), second);
    EXPECT_FALSE(scene.rope->IsEnabled());
    EXPECT_EQ(second->distanceCovered, 0.0f);
    scene.controller->ActivateNextRope();
    EXPECT_EQ(scene.controller->currentRope, 0) << "past the last rope: the first again";
}

}  // namespace
