// The accessibility settings: their keys, what they put in force, the hints, captions and speed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/flow/Accessibility.h"
#include "shell/flow/AccessibilityScene.h"
#include "shell/ui/Captions.h"
#include "shell/ui/HintStyle.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/TestEngine.h"

namespace {

// Each test switches settings through the in-memory PlayerPrefs and looks at what changes in the
// engine, in a small scene or in the trace. Some effects reach the engine only through
// ApplyToEngine, hints pick theirs up when they next appear, and a running scene is told through
// GameSpeedChanged. Since text size and time scale are engine-wide, the fixture undoes them after
// each test.
constexpr float kDt = 1.0f / 60.0f;

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { hl::PlayerPrefs::OpenInMemory(); }
    void TearDown() override {
        // Emptied before ApplyToEngine, which reads the settings from here. The other way round,
        // the finished test's choices would be put in force again for the next one.
        hl::PlayerPrefs::OpenInMemory();
        Accessibility::ApplyToEngine();  // back to the engine's defaults
        hl::Time::SetTimeScale(1.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    hl::test::TestEngine engine;
};

TEST_F(AccessibilityTest, EverySettingIsOffByDefaultUnderAKeyOfItsOwn) {
    const game_keys::Key<int>* keys[] = {&game_keys::ReducedMotion, &game_keys::SlowGame, &game_keys::LargeText,
                                         &game_keys::HighContrastHints, &game_keys::Captions};
    // The game's own keys: a setting must never share one.
    const std::string_view taken[] = {"LevelId", "SlackLineLevel", "VisibleLevelId", "Sound", "Vibration", "IsRated",
                                      "PP",      "Coins",          "Score",          "Tutorial", "SL_Tutorial", "Scenario"};
    for (const auto* key : keys) {
        // A player who has never touched a setting has nothing stored, so the fallback is what
        // decides that it starts off.
        EXPECT_EQ(key->fallback, 0) << key->name;
        EXPECT_EQ(GameData::Get(*key), 0) << key->name;
        for (std::string_view name : taken) EXPECT_NE(key->name, name);
        // rfind with position 0 only tries the very start of the name, so a result of 0 means that
        // it begins with this prefix. That covers a whole family of keys, such as
        // "MiniGameStatus3".
        EXPECT_NE(key->name.rfind("MiniGameStatus", 0), 0u);
    }
    EXPECT_FALSE(Accessibility::ReducedMotion() || Accessibility::SlowGame() || Accessibility::LargeText() ||
                 Accessibility::HighContrastHints() || Accessibility::Captions());
    EXPECT_EQ(Accessibility::GameSpeed(), 1.0f);
    Accessibility::Set(game_keys::SlowGame, true);
    // Read back through PlayerPrefs to pin the stored form: the integer 1 under the key's own
    // name.
    EXPECT_EQ(hl::PlayerPrefs::GetInt("SlowGame"), 1);
    EXPECT_EQ(Accessibility::GameSpeed(), Accessibility::kSlowGameSpeed);
}

TEST_F(AccessibilityTest, ReducedMotionFadesScreensInWithoutGrowingThemAndLargerTextScalesTexts) {
    Accessibility::Set(game_keys::ReducedMotion, true);
    Accessibility::Set(game_keys::LargeText, true);
    // Carries the stored choices into engine-wide state such as the text scale. It has to come
    // before the screen is built, because the entry starts as soon as the screen appears.
    Accessibility::ApplyToEngine();
    EXPECT_EQ(hl::Text::SizeScale(), Accessibility::kLargeTextScale);

    hl::GameObject* screen = nullptr;
    hl::ScreenTransition* entry = nullptr;
    {
        // The fields are assigned after AddComponent, yet they count from the moment the scope
        // closes, so the entry starts with these values and not with its defaults.
        hl::Engine::BuildScope scope(engine);
        screen = hl::GameObject::Create("Screen");
        entry = screen->AddComponent<hl::ScreenTransition>();
        entry->duration = 0.3f;
        entry->startScale = 0.8f;
    }
    // The test never adds a CanvasGroup; the transition supplies the one that it fades.
    const auto* group = screen->GetComponent<hl::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(screen->GetTransform().LocalScale().x, 1.0f) << "nothing grows";
    Frames(9);  // 0.15 s of the 0.45 s that the calmer fade lasts
    EXPECT_EQ(screen->GetTransform().LocalScale().x, 1.0f);
    // The duration of 0.3 s becomes 0.45 s, or 27 frames, and 9 / 27 is a third.
    EXPECT_NEAR(group->alpha, 1.0f / 3.0f, 0.01f) << "a plain linear fade, half as long again";
    // 29 frames in all, two past the end of the fade.
    Frames(20);
    EXPECT_EQ(group->alpha, 1.0f);

    // A new empty store drops both settings at once, and applying it returns the text scale to 1.
    hl::PlayerPrefs::OpenInMemory();
    Accessibility::ApplyToEngine();
    EXPECT_EQ(hl::Text::SizeScale(), 1.0f);
    // Hiding and showing starts the entry over, now at its startScale of 0.8.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_NEAR(screen->GetTransform().LocalScale().x, 0.8f, 1e-6f) << "without the setting the screen grows again";
}

TEST_F(AccessibilityTest, HighContrastHintsPaintTheBackingBlackAndTheMarksYellowAndGoBackWhenOff) {
    hl::GameObject* hint = nullptr;
    hl::Image* backing = nullptr;
    hl::Image* arrow = nullptr;
    hl::Text* word = nullptr;
    // The backing and the marks get different colours, so giving back the wrong one would show.
    const hl::Color ownBacking{0.04f, 0.07f, 0.14f, 0.55f};
    const hl::Color ownMark{0.9f, 0.9f, 1.0f, 1.0f};
    {
        hl::Engine::BuildScope scope(engine);
        hl::GameObject* canvas = hl::GameObject::Create("Canvas");
        canvas->AddComponent<hl::Canvas>();
        hint = hl::GameObject::Create("LeftTutorial", &canvas->GetTransform());
        backing = hint->AddComponent<hl::Image>();
        backing->color = ownBacking;
        hl::GameObject* arrowObject = hl::GameObject::Create("Arrow", &hint->GetTransform());
        arrow = arrowObject->AddComponent<hl::Image>();
        arrow->color = ownMark;
        word = hl::GameObject::Create("Text", &hint->GetTransform())->AddComponent<hl::Text>();
        word->color = ownMark;
        // Sits on the object with the backing image; the image and text on the child objects are
        // the marks.
        hint->AddComponent<HintStyle>();
    }
    EXPECT_EQ(backing->color, ownBacking) << "off: the hint's own colours";
    Accessibility::Set(game_keys::HighContrastHints, true);
    // A change of setting does not repaint a hint that is already showing, so it is hidden and
    // shown to pick the change up.
    hint->SetActive(false);
    hint->SetActive(true);  // the next time it shows
    EXPECT_EQ(backing->color, HintStyle::kBacking);
    EXPECT_EQ(arrow->color, HintStyle::kMark);
    EXPECT_EQ(word->color, HintStyle::kMark);
    Accessibility::Set(game_keys::HighContrastHints, false);
    hint->SetActive(false);
    hint->SetActive(true);
    // The original colours have to be remembered from before the repaint, since the black and
    // yellow have overwritten them on the components.
    EXPECT_EQ(backing->color, ownBacking);
    EXPECT_EQ(arrow->color, ownMark);
    EXPECT_EQ(word->color, ownMark);
}

TEST_F(AccessibilityTest, CaptionsShowOnlyWhenOnAndGoAfterTheirTimeALaterCueReplacingAnEarlierOne) {
    hl::GameObject* bar = nullptr;
    hl::Text* text = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        hl::GameObject* canvas = hl::GameObject::Create("Canvas");
        canvas->AddComponent<hl::Canvas>();
        bar = hl::GameObject::Create("CaptionBar", &canvas->GetTransform());
        bar->AddComponent<hl::UiRect>();
        text = hl::GameObject::Create("CaptionText", &bar->GetTransform())->AddComponent<hl::Text>();
        bar->SetActive(false);
        // On an object of its own and not on the bar: the bar is inactive between captions, while
        // this one stays active to show it and to count its time.
        auto* captions = hl::GameObject::Create("Captions")->AddComponent<Captions>();
        captions->CaptionBar = bar;
        captions->CaptionText = text;
    }
    hl::test::TraceCapture trace;
    Captions::Say(Captions::Cue::Wind);
    EXPECT_FALSE(bar->ActiveSelf()) << "captions are off by default";

    Accessibility::Set(game_keys::Captions, true);
    Captions::Say(Captions::Cue::Wind);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(text->text, "[Wind gusting]");
    // Stops 30 frames short of the end of the wind's caption.
    Frames(static_cast<int>(Captions::kSeconds * 60.0f) - 30);
    Captions::Say(Captions::Cue::BirdLanding);  // half a second before the wind's caption would go
    EXPECT_EQ(text->text, "[A bird lands on your pole]");
    // Goes 30 frames past the moment when the wind's caption would have ended. The bar would be
    // hidden by now if the later cue had not started the time afresh.
    Frames(60);
    EXPECT_TRUE(bar->ActiveSelf()) << "the later cue has its own time";
    // A full caption's length on top of the 60 frames already spent, so the second one is surely
    // over.
    Frames(static_cast<int>(Captions::kSeconds * 60.0f));
    EXPECT_FALSE(bar->ActiveSelf());

    const auto said = trace.Events("caption");
    // Say was called three times, but the first call came while captions were off and left no
    // event.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0]["cue"], "Wind");
    EXPECT_EQ(said[1]["cue"], "BirdLanding");
    EXPECT_EQ(said[1]["text"], "[A bird lands on your pole]");
}

TEST_F(AccessibilityTest, TheSlowerGameSlowsItsSceneAndGivesTheTimeBackWhenTheSceneGoes) {
    Accessibility::Set(game_keys::SlowGame, true);
    hl::GameObject* holder = nullptr;
    AccessibilityScene* speed = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        holder = hl::GameObject::Create("Accessibility");
        speed = holder->AddComponent<AccessibilityScene>();
        speed->gameSpeed = true;
    }
    // In force as soon as the scope closes, before a single frame has run.
    EXPECT_EQ(hl::Time::TimeScale(), Accessibility::kSlowGameSpeed);
    Frames(60);
    // Sixty frames are one second of real time, so game time has advanced by the speed factor
    // itself.
    EXPECT_NEAR(hl::Time::TimeAsDouble(), 60 * kDt * Accessibility::kSlowGameSpeed, 1e-3);

    // Switched off while the scene plays: full speed at once; on again: slow again.
    Accessibility::Set(game_keys::SlowGame, false);
    // Storing the setting does not reach a scene that is already running; this call makes it read
    // the value again.
    speed->GameSpeedChanged();
    EXPECT_EQ(hl::Time::TimeScale(), 1.0f);
    Accessibility::Set(game_keys::SlowGame, true);
    speed->GameSpeedChanged();
    EXPECT_EQ(hl::Time::TimeScale(), Accessibility::kSlowGameSpeed);

    // The scale must be back as soon as the component is destroyed, as no frame runs before the
    // check.
    hl::DestroyImmediate(holder);
    EXPECT_EQ(hl::Time::TimeScale(), 1.0f) << "the next scene starts at full speed";
}

TEST_F(AccessibilityTest, ASceneWithoutTheGameSpeedOrWithTheSettingOffLeavesTheTimeScaleAlone) {
    // A value that is neither normal nor slow speed, so any write to the time scale would be
    // noticed.
    hl::Time::SetTimeScale(3.0f);  // a developer's preset
    {
        hl::Engine::BuildScope scope(engine);
        hl::GameObject::Create("Menus")->AddComponent<AccessibilityScene>();
        // This one does ask for the game speed, but the setting is off, so it must not write even
        // the normal 1.0 over the preset.
        hl::GameObject::Create("Gameplay")->AddComponent<AccessibilityScene>()->gameSpeed = true;
    }
    EXPECT_EQ(hl::Time::TimeScale(), 3.0f);
    // The Gameplay component is still alive but is not told of the change, so the check below
    // rests on the new Menus component, whose gameSpeed is left at its default.
    Accessibility::Set(game_keys::SlowGame, true);
    {
        hl::Engine::BuildScope scope(engine);
        hl::GameObject::Create("Menus")->AddComponent<AccessibilityScene>();
    }
    EXPECT_EQ(hl::Time::TimeScale(), 3.0f) << "only the gameplay scene runs slower";
}

}  // namespace
