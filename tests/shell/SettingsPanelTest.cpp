/*
 * Presses the toggles of the settings panel and checks that the stored setting, the button's
 * image, the music volume and the vibration follow. A press changes the value in GameData, and the
 * image and the running music are brought in line with it; the sound manager and VibrationOld obey
 * the same stored values. The panel is built hidden, so each test opens it first, and opening
 * refreshes everything and buzzes once.
 */
#include "shell/ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "shell/flow/GameData.h"
#include "shell/audio/VibrationOld.h"
#include "tests/shell/ShellScene.h"
#include "tests/support/TraceCapture.h"

namespace {

using shelltest::ShellScene;

// The settings screen of the gameplay scene in small: two toggles with images, shown on demand.
struct SettingsFixture {
    // The panel and its buttons are created in this scene's engine, so the pointers below are
    // borrowed and end with it.
    ShellScene scene;
    SettingsPanel* panel = nullptr;
    hl::Button* sound = nullptr;
    hl::Button* vibration = nullptr;

    SettingsFixture() {
        scene.Load();
        scene.Frames(1);
        hl::GameObject* screen = hl::GameObject::Create("SettingsScreen");
        // Switched off before the panel is added, so that by the time Open enables it the buttons
        // and the image names are filled in.
        screen->SetActive(false);
        // The image sits on the same object as the button, where Sprite reads it back through
        // GetImage.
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

// Counts only vibrations of the panel's own confirming length. An event without a length is read
// as 0 ms.
int Buzzes(hl::test::TraceCapture& trace) {
    int n = 0;
    for (const auto& e : trace.Events("vibrate")) n += e.value("ms", 0) == SettingsPanel::kConfirmBuzzMs ? 1 : 0;
    return n;
}

TEST(SettingsPanelTest, OpeningRefreshesTheImagesTheMusicVolumeAndBuzzes) {
    SettingsFixture f;
    hl::test::TraceCapture trace;
    // Set to full first, so the 0.5 found below must come from opening the panel.
    f.scene.music->SetVolume(1.0f);
    f.Open();
    EXPECT_EQ(SettingsFixture::Sprite(f.sound), "SoundOn");
    EXPECT_EQ(SettingsFixture::Sprite(f.vibration), "VibrationOn");
    EXPECT_FLOAT_EQ(f.MusicVolume(), 0.5f);
    EXPECT_EQ(Buzzes(trace), 1);
}

TEST(SettingsPanelTest, EachToggleFlipsItsStoredSettingAndItsImage) {
    // Pointers to members let one loop run both toggles: press and button are applied to a fresh
    // fixture for each case, and stored reads the value back from GameData.
    struct Case {
        const char* what;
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
        // Both settings start as on, so the first press must turn them off and the second on
        // again.
        EXPECT_EQ(c.stored(), 0.0f);
        EXPECT_EQ(SettingsFixture::Sprite(f.*c.button), c.off);
        (f.panel->*c.press)();
        EXPECT_EQ(c.stored(), 1.0f);
        EXPECT_EQ(SettingsFixture::Sprite(f.*c.button), c.on);
    }
}

// The music is muted through its volume and keeps playing, which is why the second press can bring
// it back at 0.5 without starting it again.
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
    // Sound is on at this point, so the first press turns it off and the second on, which is the
    // press that must not start the music.
    f.panel->SoundBtn();
    f.panel->SoundBtn();
    EXPECT_FALSE(f.scene.music->IsPlaying());
}

TEST(SettingsPanelTest, SwitchedOffSettingsGateSoundsAndVibrations) {
    SettingsFixture f;
    f.Open();
    f.panel->SoundBtn();
    f.panel->VibBtn();
    // Opened after both presses, so it holds nothing but what the three calls below let through.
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
    // Opened after the panel, because opening it buzzes too and would add to the count.
    hl::test::TraceCapture trace;
    f.panel->VibBtn();  // off: no buzz
    EXPECT_EQ(Buzzes(trace), 0);
    f.panel->VibBtn();  // on again
    EXPECT_EQ(Buzzes(trace), 1);
}

// Only exactly 1 counts as on, so both 0.7 and 2.0 show the off image. A press turns 1 into 0 and
// any other value into 1, which brings an odd value back to a proper one.
TEST(SettingsPanelTest, AStoredSettingOtherThanOneOrZeroShowsOffAndIsStoredAsOneByThePress) {
    SettingsFixture f;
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

}  // namespace
