#include "shell/ui/EnableLater.h"

#include <gtest/gtest.h>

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
        scene.Seconds(0.15f);
        EXPECT_TRUE(buttons->ActiveSelf());
        screen->SetActive(false);
    }
    // Shown again while a hold runs: the new hold counts from the new showing.
    screen->SetActive(true);
    scene.Seconds(0.4f);
    screen->SetActive(false);
    screen->SetActive(true);
    scene.Seconds(0.4f);
    EXPECT_FALSE(buttons->ActiveSelf());
    scene.Seconds(0.25f);
    EXPECT_TRUE(buttons->ActiveSelf());
}

}  // namespace
