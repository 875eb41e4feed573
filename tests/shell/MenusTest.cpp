// The settings panel, the counting numbers and the delayed objects, in the small gameplay scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/math/Curve.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/EnableLater.h"
#include "shell/GameData.h"
#include "shell/SettingsPanel.h"
#include "shell/UIUpdate.h"
#include "shell/VibrationOld.h"
#include "tests/shell/ShellScene.h"
#include "tests/support/TraceCapture.h"

namespace {

using shelltest::ShellScene;

// The settings screen of the gameplay scene in small: two toggles with images, shown on demand.
struct SettingsFixture {
    ShellScene scene;
    SettingsPanel* panel = nullptr;
    hl::Button* sound = nullptr;
    hl::Button* vibration = nullptr;

    SettingsFixture() {
        scene.Load();
        scene.Frames(1);
        hl::GameObject* screen = hl::GameObject::Create("SettingsScreen");
        // The screen is off before the panel is added, so the panel's work on opening waits until
        // Open, when the buttons and sprite names are filled in.
        screen->SetActive(false);
        auto toggle = [&](const char* name) {
            hl::GameObject* object = hl::GameObject::Create(name, &screen->GetTransform());
            object->AddComponent<hl::UiRect>();
            object->AddComponent<hl::Image>();
            return object->AddComponent<hl::Button>();
        };
        sound = toggle("SoundButton");
        vibration = toggle("VibrationButton");
        panel = screen->AddComponent<SettingsPanel>();
        panel->Music = BttonsOnOff{sound, "SoundOn", "SoundOff"};
        panel->Vibration = BttonsOnOff{vibration, "VibrationOn", "VibrationOff"};
    }
    void Open() {
        panel->GetGameObject().SetActive(true);
        scene.Frames(1);
    }
    [[nodiscard]] static std::string Sprite(const hl::Button* b) { return b->GetImage()->sprite; }
    [[nodiscard]] float MusicVolume() const { return scene.music->Volume(); }
};

int Buzzes(hl::test::TraceCapture& trace) {
    int n = 0;
    // Only vibrations of the confirmation length count, so other vibrations in the trace don't
    // disturb the result. An event without "ms" is treated as 0 ms.
    for (const auto& e : trace.Events("vibrate")) n += e.value("ms", 0) == SettingsPanel::kConfirmBuzzMs ? 1 : 0;
    return n;
}

TEST(SettingsPanelTest, OpeningRefreshesTheImagesTheMusicVolumeAndBuzzes) {
    SettingsFixture f;
    hl::test::TraceCapture trace;
    // Raised to full first, so the 0.5 checked below must have been set by the opening panel.
    f.scene.music->SetVolume(1.0f);
    f.Open();
    EXPECT_EQ(SettingsFixture::Sprite(f.sound), "SoundOn");
    EXPECT_EQ(SettingsFixture::Sprite(f.vibration), "VibrationOn");
    EXPECT_FLOAT_EQ(f.MusicVolume(), 0.5f);
    EXPECT_EQ(Buzzes(trace), 1);
}

TEST(SettingsPanelTest, EachToggleFlipsItsStoredSettingAndItsImage) {
    struct Case {
        const char* what;
        // Pointers to members let one loop press either button and look at its image. The type of
        // the stored field also picks the reading overload of each GameData accessor.
        void (SettingsPanel::*press)();
        float (*stored)();
        hl::Button* SettingsFixture::*button;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"sound", &SettingsPanel::SoundBtn, &GameData::SoundVolume, &SettingsFixture::sound, "SoundOn", "SoundOff"},
        {"vibration", &SettingsPanel::VibBtn, &GameData::Vibration, &SettingsFixture::vibration, "VibrationOn",
         "VibrationOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFixture f;
        f.Open();
        (f.panel->*c.press)();
        // Settings start at 1, so the first press stores 0 and the second returns to 1.
        EXPECT_EQ(c.stored(), 0.0f);
        EXPECT_EQ(SettingsFixture::Sprite(f.*c.button), c.off);
        (f.panel->*c.press)();
        EXPECT_EQ(c.stored(), 1.0f);
        EXPECT_EQ(SettingsFixture::Sprite(f.*c.button), c.on);
    }
}

TEST(SettingsPanelTest, TheSoundToggleSilencesTheRunningMusicWithoutStoppingIt) {
    SettingsFixture f;
    f.Open();
    ASSERT_TRUE(f.scene.music->IsPlaying());
    f.panel->SoundBtn();
    EXPECT_FLOAT_EQ(f.MusicVolume(), 0.0f);
    EXPECT_TRUE(f.scene.music->IsPlaying());
    f.panel->SoundBtn();
    EXPECT_FLOAT_EQ(f.MusicVolume(), 0.5f);

    // Turned on while nothing plays, it starts nothing.
    f.scene.music->Stop();
    // Sound is on at this point, so the first press turns it off and the second one turns it on
    // again with the music stopped.
    f.panel->SoundBtn();
    f.panel->SoundBtn();
    EXPECT_FALSE(f.scene.music->IsPlaying());
}

TEST(SettingsPanelTest, SwitchedOffSettingsGateSoundsAndVibrations) {
    SettingsFixture f;
    f.Open();
    f.panel->SoundBtn();
    f.panel->VibBtn();
    // Created after the presses, so the trace covers only the three calls below, each of which
    // must leave no event.
    hl::test::TraceCapture trace;
    f.scene.sound->PlaySound(SoundType::BtnClick, 1.0f);
    f.scene.sound->PlayBGGamePlay(SoundType::BG, 1.0f);
    VibrationOld::Vibrate(200);
    EXPECT_TRUE(trace.Events("sound").empty());
    EXPECT_TRUE(trace.Events("music").empty());
    EXPECT_TRUE(trace.Events("vibrate").empty());
}

TEST(SettingsPanelTest, OnlyTurningVibrationOnBuzzes) {
    SettingsFixture f;
    f.Open();
    hl::test::TraceCapture trace;
    f.panel->VibBtn();  // off: no buzz
    EXPECT_EQ(Buzzes(trace), 0);
    hl::test::TraceCapture again;
    f.panel->VibBtn();  // on again
    EXPECT_EQ(Buzzes(again), 1);
}

TEST(SettingsPanelTest, AStoredSettingOtherThanOneOrZeroShowsOffAndIsStoredAsOneByThePress) {
    SettingsFixture f;
    // Only a stored value of exactly 1 shows as on, so 0.7 and 2 both show as off. A press then
    // turns the setting on and stores a plain 1. The values are written before Open because the
    // panel reads them as it opens.
    GameData::SoundVolume(0.7f);
    GameData::Vibration(2.0f);
    f.Open();
    EXPECT_EQ(SettingsFixture::Sprite(f.sound), "SoundOff");
    EXPECT_EQ(SettingsFixture::Sprite(f.vibration), "VibrationOff");
    f.panel->SoundBtn();
    f.panel->VibBtn();
    EXPECT_EQ(GameData::SoundVolume(), 1.0f);
    EXPECT_EQ(GameData::Vibration(), 1.0f);
}

TEST(SettingsPanelTest, RateStoresTheFlagAndCloseHidesThePanel) {
    SettingsFixture f;
    f.Open();
    f.panel->RateUsLink();
    EXPECT_EQ(GameData::IsRated(), 1);
    f.panel->close();
    EXPECT_FALSE(f.panel->GetGameObject().ActiveSelf());
}

// --- counters ---------------------------------------------------------------------------------------

struct CounterFixture {
    ShellScene scene;
    hl::GameObject* screen = nullptr;
    hl::Text* text = nullptr;
    UIUpdate* counter = nullptr;

    CounterFixture(UIUpdate::textEnum type, float delay) {
        // These starting values are static and shared by the counters, so they would otherwise
        // carry over from an earlier test.
        UIUpdate::oldCoins = 0;
        UIUpdate::oldScore = 0;
        scene.Load();
        scene.Frames(1);
        // The counter takes its curves from the controller, so they are set once the scene has
        // one. The count rises evenly, while the text grows from scale 1 to 1.3 at the middle and
        // shrinks back to 1.
        scene.controller->CurveForScore = hl::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        scene.controller->PopBehavior = hl::Curve{{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
        screen = hl::GameObject::Create("Panel");
        // Kept off until Show, so the counter is enabled only after its type, text and delay are
        // set. The label is a child, so showing the panel enables it.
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
    // Half of the 1 s count from 0 to 120 is about 60. The wide limits of 30 and 90 leave room for
    // frame steps, and the scale is then close to its peak of 1.3.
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
    // Leftovers from earlier counts. Enabling even a coin counter sets the score's start back to
    // 0, but the coins keep their 40, and the text shows it at once.
    UIUpdate::oldScore = 55;
    UIUpdate::oldCoins = 40;
    GameData::Coins(40);
    f.Show();
    EXPECT_EQ(f.text->text, "40");
    EXPECT_EQ(UIUpdate::oldScore, 0);
    // Equal values: the text never changes.
    f.text->text = "marker";
    // A count from 40 to 40 has no steps, so nothing may overwrite the marker during a full
    // second.
    f.scene.Seconds(1.0f);
    EXPECT_EQ(f.text->text, "marker");
}

TEST(UIUpdateTest, WithNoDelayTheCountStartsOnTheFirstFrameAndFollowsTheTimeScale) {
    CounterFixture f(UIUpdate::textEnum::coins, 0.0f);
    // A negative target makes the count run downwards from 0.
    GameData::Coins(-30);
    f.Show();
    f.scene.Frames(1);
    EXPECT_NE(f.text->text, "0");  // already moving
    // With the time scale at 0 frames still run but the count stands still, even over twice its
    // length. Back at 1, it needs at most its 1 s to reach -30.
    hl::Time::SetTimeScale(0.0f);
    const std::string frozen = f.text->text;
    f.scene.Seconds(2.0f);
    EXPECT_EQ(f.text->text, frozen);
    hl::Time::SetTimeScale(1.0f);
    f.scene.Seconds(1.1f);
    EXPECT_EQ(f.text->text, "-30");
}

// --- delayed objects --------------------------------------------------------------------------------

TEST(EnableLaterTest, TheHeldObjectAppearsAfterItsTimeOnEveryShowing) {
    ShellScene scene;
    scene.Load();
    hl::GameObject* screen = hl::GameObject::Create("Screen");
    screen->SetActive(false);
    // The object starts out active, so finding it off right after the screen is shown proves that
    // the showing itself hides it. In the second round it is still on from the first and has to be
    // hidden again.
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
        // 0.5 + 0.15 = 0.65 s, just past the hold of 0.6 s.
        scene.Seconds(0.15f);
        EXPECT_TRUE(buttons->ActiveSelf());
        screen->SetActive(false);
    }
    // Shown again while a hold runs: the new hold counts from the new showing.
    screen->SetActive(true);
    scene.Seconds(0.4f);
    screen->SetActive(false);
    screen->SetActive(true);
    // 0.8 s have passed since the earlier showing, so a hold left over from it would have switched
    // the object on by now. The new hold stands at only 0.4 s and ends during the next 0.25 s.
    scene.Seconds(0.4f);
    EXPECT_FALSE(buttons->ActiveSelf());
    scene.Seconds(0.25f);
    EXPECT_TRUE(buttons->ActiveSelf());
}

}  // namespace
