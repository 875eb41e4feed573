// The slackline's task and the controller it is handed.
#include <gtest/gtest.h>

#include "platform/render/RenderSettings.h"
#include "slackline/SlackLine_Adapter.h"
#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;

TEST(SlackLineAdapterTest, EnabledWithoutAutoItShowsTheMiniGameWithItsFogAndItsSetupStartsAnAttempt) {
    WalkerScene scene;
    // Lets the controller wake, register itself as Instance and hide its object. This has to
    // happen before the adapter is enabled, or the reset would hide the mini-game again.
    scene.Tick();
    EXPECT_EQ(BalanceWalk_MiniGame::Instance.Get(), scene.controller);
    EXPECT_FALSE(scene.controller->GetGameObject().ActiveSelf()) << "the controller's reset on waking hid the mini-game";

    scene.controller->fog.Enable = true;
    scene.controller->fog.distance = 0.02f;
    hl::GameObject* task = hl::GameObject::Create("Task");
    // Kept inactive while Auto and the controller are filled in, because enabling the task is what
    // shows the mini-game and applies the fog.
    task->SetActive(false);
    auto* adapter = task->AddComponent<SlackLine_Adapter>();
    adapter->Auto = false;
    adapter->controller = scene.controller;
    task->SetActive(true);
    EXPECT_TRUE(scene.controller->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hl::RenderSettings::Fog());
    // The fog's distance field is what ends up as the render density: 0.02 in both places.
    EXPECT_FLOAT_EQ(hl::RenderSettings::FogDensity(), 0.02f);

    // With Auto off the setup does not follow from enabling, so it is called by hand.
    adapter->OnSetup();
    EXPECT_EQ(scene.controller->currentPlayer.Get(), scene.walker);
    EXPECT_EQ(scene.walker->dynamicRope.Get(), scene.rope);
    EXPECT_TRUE(scene.rope->IsEnabled());
    EXPECT_FALSE(scene.controller->GameCanWork) << "the walk onto the rope comes first";
}

}  // namespace
