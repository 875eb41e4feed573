/*
 * These tests check, on a loaded shell scene, how a component holds back one object each time its
 * screen is shown. Both build an inactive screen with a child object, fill in the component's
 * fields and only then activate the screen, so the first hold already sees its settings. Scene
 * time is then advanced to just before and just after the hold should end.
 */
#include "shell/ui/EnableLater.h"

#include <gtest/gtest.h>

#include "shell/flow/GameData.h"
#include "tests/shell/ShellScene.h"

namespace {

using shelltest::ShellScene;

TEST(EnableLaterTest, TheHeldObjectAppearsAfterItsTimeOnEveryShowing) {
    ShellScene scene;
    scene.Load();
    hl::GameObject* screen = hl::GameObject::Create("Screen");
    screen->SetActive(false);
    hl::GameObject* buttons = hl::GameObject::Create("Buttons", &screen->GetTransform());
    auto* later = screen->AddComponent<EnableLater>();
    later->obj = buttons;
    later->time = 0.6f;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        screen->SetActive(true);
        EXPECT_FALSE(buttons->ActiveSelf());
        scene.Seconds(0.5f);
        EXPECT_FALSE(buttons->ActiveSelf());
        // 0.5 s falls short of the 0.6 s hold, and this step brings the total to 0.65 s.
        scene.Seconds(0.15f);
        EXPECT_TRUE(buttons->ActiveSelf());
        screen->SetActive(false);
    }
    // Shown again while a hold runs: the new hold counts from the new showing.
    screen->SetActive(true);
    scene.Seconds(0.4f);
    screen->SetActive(false);
    screen->SetActive(true);
    // 0.8 s have now passed since the earlier showing, so a hold that survived the deactivation
    // would already have shown the buttons.
    scene.Seconds(0.4f);
    EXPECT_FALSE(buttons->ActiveSelf());
    scene.Seconds(0.25f);
    EXPECT_TRUE(buttons->ActiveSelf());
}

TEST(EnableLaterTest, AHoldForOneLevelLeavesTheObjectShownOnTheOthers) {
    ShellScene scene;
    scene.Load();
    hl::GameObject* screen = hl::GameObject::Create("Screen");
    screen->SetActive(false);
    hl::GameObject* panel = hl::GameObject::Create("Panel", &screen->GetTransform());
    auto* later = screen->AddComponent<EnableLater>();
    later->obj = panel;
    later->time = 1.2f;
    later->onlyOnLevel = 1;
    const struct {
        int level;
        bool heldAtFirst;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameData::LevelId(c.level);
        screen->SetActive(true);
        EXPECT_EQ(panel->ActiveSelf(), !c.heldAtFirst);
        scene.Seconds(1.0f);
        EXPECT_EQ(panel->ActiveSelf(), !c.heldAtFirst);
        // The total is now 1.25 s, just past the 1.2 s hold.
        scene.Seconds(0.25f);
        EXPECT_TRUE(panel->ActiveSelf());
        screen->SetActive(false);
    }
}

}  // namespace
