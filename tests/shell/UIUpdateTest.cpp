/*
 * Drives a UIUpdate counter in the small gameplay scene and checks the number it writes and the
 * scale of its text. CounterFixture loads the scene, gives its controller the curves and builds
 * the label under an inactive panel; a test then sets the GameData value, calls Show and lets time
 * run. The old values are static and outlive a counter, so the fixture clears them before each
 * test.
 */
#include "shell/ui/UIUpdate.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Time.h"
#include "platform/math/Curve.h"
#include "platform/ui/Text.h"
#include "shell/flow/GameData.h"
#include "tests/shell/ShellScene.h"

namespace {

using shelltest::ShellScene;

// A counting number on a hidden panel of the small gameplay scene.
struct CounterFixture {
    ShellScene scene;
    hl::GameObject* screen = nullptr;
    hl::Text* text = nullptr;
    UIUpdate* counter = nullptr;

    CounterFixture(UIUpdate::textEnum type, float delay) {
        UIUpdate::oldCoins = 0;
        UIUpdate::oldScore = 0;
        scene.Load();
        scene.Frames(1);
        // The straight curve makes the count proportional to time, so values halfway can be
        // predicted. The pop curve below peaks at 1.3 in the middle and ends at 1, which returns
        // the text to its normal size.
        scene.controller->CurveForScore = hl::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        scene.controller->PopBehavior = hl::Curve{{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
        screen = hl::GameObject::Create("Panel");
        // Hidden before the counter is added, so that its fields are all set by the time Show
        // enables it.
        screen->SetActive(false);
        hl::GameObject* label = hl::GameObject::Create("Number", &screen->GetTransform());
        text = label->AddComponent<hl::Text>();
        counter = label->AddComponent<UIUpdate>();
        counter->TextType = type;
        counter->Text = text;
        counter->Delay = delay;
    }
    void Show() { screen->SetActive(true); }
    [[nodiscard]] float Scale() const { return text->GetTransform().LocalScale().x; }
};

TEST(UIUpdateTest, AScoreCounterWaitsItsDelayThenCountsUpWithAPopAndSettles) {
    CounterFixture f(UIUpdate::textEnum::Score, 0.5f);
    GameData::Score(120);
    f.Show();
    EXPECT_EQ(f.text->text, "0");
    f.scene.Seconds(0.5f);  // the pause
    EXPECT_EQ(f.text->text, "0");
    f.scene.Seconds(0.5f);
    // Halfway along a straight count to 120 the number is near 60; the wide bounds leave room for
    // frame steps at the end of the pause.
    const int halfway = std::stoi(f.text->text);
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 90);
    EXPECT_GT(f.Scale(), 1.2f);
    f.scene.Seconds(0.6f);
    EXPECT_EQ(f.text->text, "120");
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
    EXPECT_EQ(UIUpdate::oldScore, 120);
}

TEST(UIUpdateTest, EnablingAnyCounterRestartsTheScoreFromZeroWhileCoinsContinue) {
    CounterFixture f(UIUpdate::textEnum::coins, 0.0f);
    UIUpdate::oldScore = 55;
    UIUpdate::oldCoins = 40;
    GameData::Coins(40);
    f.Show();
    // Only a coins counter was enabled, yet oldScore drops from 55 to 0, while the coins start
    // from the kept 40.
    EXPECT_EQ(f.text->text, "40");
    EXPECT_EQ(UIUpdate::oldScore, 0);
    // Equal values: the text never changes.
    f.text->text = "marker";
    f.scene.Seconds(1.0f);
    EXPECT_EQ(f.text->text, "marker");
}

TEST(UIUpdateTest, WithNoDelayTheCountStartsOnTheFirstFrameAndFollowsTheTimeScale) {
    CounterFixture f(UIUpdate::textEnum::coins, 0.0f);
    // A negative target makes the count run downward from 0.
    GameData::Coins(-30);
    f.Show();
    f.scene.Frames(1);
    EXPECT_NE(f.text->text, "0");  // already moving
    hl::Time::SetTimeScale(0.0f);
    const std::string frozen = f.text->text;
    f.scene.Seconds(2.0f);
    EXPECT_EQ(f.text->text, frozen);
    hl::Time::SetTimeScale(1.0f);
    f.scene.Seconds(1.1f);
    EXPECT_EQ(f.text->text, "-30");
}

}  // namespace
