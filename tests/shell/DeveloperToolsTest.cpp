// The developer components: frame-time overlay, time-scale presets and their keys, the timing test,
// the key logger, the focus slider and the mover.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/TimeScaleKeys.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DepthOfField.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/ButtonTest.h"
#include "shell/FPSDisplay.h"
#include "shell/FrameRate.h"
#include "shell/Movement.h"
#include "shell/Sliders.h"
#include "shell/SlowMoController.h"
#include "shell/TestScript.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

// The development flag and the screen size are read and set through static calls, so they are
// saved before each test and put back after it. The time scale is not saved but returns to 1, and
// the input is cleared on both sides so that no held key reaches another test.
class DeveloperToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::UiSystem::Install(engine);
        hl::Input::Reset();
        wasDevelopment_ = hl::Application::IsDevelopmentBuild();
        screen_[0] = hl::Screen::Width();
        screen_[1] = hl::Screen::Height();
    }
    void TearDown() override {
        hl::Application::SetDevelopmentBuild(wasDevelopment_);
        hl::Time::SetTimeScale(1.0f);
        hl::Screen::SetSize(screen_[0], screen_[1]);
        hl::Input::Reset();
    }
    // The default step is 1/60 s. Tests that measure time pass a step of their own, so that their
    // sums come out in round numbers.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

    hl::test::TestEngine engine;

private:
    bool wasDevelopment_ = false;
    int screen_[2] = {0, 0};
};

TEST_F(DeveloperToolsTest, TheFrameTimeOverlayDrawsOnlyInDevelopmentBuildsButAlwaysAverages) {
    hl::Screen::SetSize(1080, 1920);
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        hl::Application::SetDevelopmentBuild(development);
        // The target is set to -1 first, so the 60 checked below can only come from adding the
        // display.
        hl::Application::SetTargetFrameRate(-1);
        auto* display = hl::GameObject::Create("Fps")->AddComponent<FPSDisplay>();
        EXPECT_EQ(hl::Application::TargetFrameRate(), 60);
        // At weight 0.1 each frame keeps 0.9 of the remaining error. After 60 frames 0.9^60 is
        // left, about 0.2 % of the starting error, well inside the tolerance.
        Frames(60, 0.02f);
        // The weight-0.1 average has all but closed on the 20 ms frames.
        EXPECT_NEAR(display->SmoothedFrameTime(), 0.02f, 0.001f);
        const auto labels = hl::Gui::Labels();
        if (!development) {
            EXPECT_TRUE(labels.empty());
        } else {
            // This is an ASSERT because the lines below index the first label, which must exist.
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_FLOAT_EQ(labels[0].rect.height, 38.0f);  // 2 % of 1920, truncated
            EXPECT_FLOAT_EQ(labels[0].rect.width, 1080.0f);
            // 114 is three times the truncated height of 38.
            EXPECT_EQ(labels[0].style.fontSize, 114);
            // The first seven characters hold the milliseconds with one decimal. Of the rate only
            // the "fps)" ending is looked for, so its number is not pinned here.
            EXPECT_EQ(std::string(labels[0].text).substr(0, 7), "20.0 ms");
            EXPECT_NE(std::string(labels[0].text).find("fps)"), std::string::npos);
        }
        // The display goes at once and not at the end of the test. Left alive, the first one could
        // draw in the development pass as well, where exactly one label is expected.
        hl::DestroyImmediate(&display->GetGameObject());
    }
}

TEST(FrameRateTest, FramesPerSecondTruncateAndAZeroFrameTimeReadsZero) {
    EXPECT_EQ(shell::detail::FramesPerSecond(1.0f / 60.0f), 59);  // 59.99... in float, truncated
    // 0.02f is stored slightly below 0.02, so its reciprocal does not fall under 50 and truncation
    // keeps 50. Zero and negative frame times give 0 instead of a division result.
    EXPECT_EQ(shell::detail::FramesPerSecond(0.02f), 50);
    EXPECT_EQ(shell::detail::FramesPerSecond(0.0f), 0);
    EXPECT_EQ(shell::detail::FramesPerSecond(-1.0f), 0);
}

TEST_F(DeveloperToolsTest, EachPresetSetsTheTimeScaleAndItsKeyChoosesIt) {
    hl::GameObject* tools = hl::GameObject::Create("Tools");
    auto* slowMo = tools->AddComponent<SlowMoController>();
    tools->AddComponent<content::TimeScaleKeys>()->presets = slowMo;
    struct Case {
        hl::Key key;
        float scale;
    };
    // Pause has to stay last: the reapply check after the loop relies on gameSpeed being 0 by
    // then.
    const Case cases[] = {{content::TimeScaleKeys::kSlow, 0.05f},
                          {content::TimeScaleKeys::kFast, 3.0f},
                          {content::TimeScaleKeys::kNormal, 1.0f},
                          {content::TimeScaleKeys::kPause, 0.0f}};
    for (const Case& c : cases) {
        hl::Input::FeedKey(c.key, true);
        Frames(1);
        // The key is released for a frame before the scale is read. This shows that a preset
        // outlasts its key, and it makes the next case start with no key held.
        hl::Input::FeedKey(c.key, false);
        Frames(1);
        EXPECT_FLOAT_EQ(hl::Time::TimeScale(), c.scale) << static_cast<int>(c.key);
        EXPECT_FLOAT_EQ(slowMo->gameSpeed, c.scale);
    }
    // After a pause, the reapply key restores what gameSpeed holds: still 0.
    hl::Time::SetTimeScale(1.0f);
    hl::Input::FeedKey(content::TimeScaleKeys::kReapply, true);
    Frames(1);
    EXPECT_FLOAT_EQ(hl::Time::TimeScale(), 0.0f);
}

TEST_F(DeveloperToolsTest, PauseStopsGameTimeMotionUntilAnotherPreset) {
    hl::GameObject* cube = hl::GameObject::Create("Cube");
    cube->AddComponent<Movement>()->movementVector = hl::Vec3(0.0f, 0.0f, 2.0f);
    auto* slowMo = cube->AddComponent<SlowMoController>();
    Frames(30, 0.05f);  // 1.5 s at 2 units/s
    EXPECT_NEAR(cube->GetTransform().Position().z, 3.0f, 1e-3f);
    slowMo->PauseGame();
    Frames(30, 0.05f);
    EXPECT_NEAR(cube->GetTransform().Position().z, 3.0f, 1e-3f);
    // The preset sets the scale to 3 whatever it was before. Had it multiplied the paused 0, the
    // cube would stay at 3; instead 1.5 s of game time at 2 units/s adds 3 and gives 6.
    slowMo->IncreaseGameSpeed();
    Frames(10, 0.05f);  // 0.5 s real, 1.5 s game
    EXPECT_NEAR(cube->GetTransform().Position().z, 6.0f, 1e-3f);
}

TEST_F(DeveloperToolsTest, TheTimingTestLogsEachSumOnceOnTheFrameItPasses50Seconds) {
    hl::test::TraceCapture trace;
    hl::GameObject::Create("Timing")->AddComponent<TestScript>();
    // The sums pass 50 s near frame 1000. About 100 more frames follow, in which a line logged on
    // every frame would push the counts above 1.
    Frames(1100, 0.05f);  // 55 s
    const auto logs = trace.Events("log");
    int realLines = 0, timerLines = 0;
    for (const auto& e : logs) {
        const std::string text = e["text"];
        // rfind with position 0 matches only at the start of the text. The prefix is 11 characters
        // long, so substr(11) begins at the number; for "Timer: " it is 7.
        if (text.rfind("Real Time: ", 0) == 0) {
            ++realLines;
            EXPECT_GE(std::stof(text.substr(11)), 50.0f);
            // The upper bound leaves two frames of 0.05 s after 50, so the line must come right
            // after the sum passes, not merely some time later.
            EXPECT_LT(std::stof(text.substr(11)), 50.1f);
        }
        if (text.rfind("Timer: ", 0) == 0) {
            ++timerLines;
            EXPECT_GT(std::stof(text.substr(7)), 50.0f);
        }
    }
    EXPECT_EQ(realLines, 1);
    EXPECT_EQ(timerLines, 1);
}

TEST_F(DeveloperToolsTest, TheKeyLoggerShowsTheLastOfTheHeldSystemKeys) {
    hl::GameObject* object = hl::GameObject::Create("Log");
    auto* text = object->AddComponent<hl::Text>();
    object->AddComponent<ButtonTest>()->log = text;
    struct Case {
        std::vector<hl::Key> held;
        const char* shown;
    };
    // The last two cases hold Menu with another key, pressed second and then first. Menu shows
    // both times, so the key logger follows a fixed order and not the order of pressing.
    const Case cases[] = {{{hl::Key::Home}, "Home"},
                          {{hl::Key::Escape}, "Escape"},
                          {{hl::Key::Home, hl::Key::Menu}, "Menu"},
                          {{hl::Key::Menu, hl::Key::Escape}, "Menu"}};
    for (const Case& c : cases) {
        for (hl::Key k : c.held) hl::Input::FeedKey(k, true);
        Frames(1);
        EXPECT_EQ(text->text, c.shown);
        for (hl::Key k : c.held) hl::Input::FeedKey(k, false);
        Frames(1);
    }
}

TEST_F(DeveloperToolsTest, TheFocusSliderDrivesTheMainCamerasDepthOfField) {
    hl::GameObject* camera = hl::GameObject::Create("Camera");
    // The slider is given no reference to the camera. The tag marks this one as the main camera,
    // whose effect Sliders is expected to have found after one frame.
    camera->tag = "MainCamera";
    auto* effect = camera->AddComponent<hl::DepthOfField>();
    auto* sliders = hl::GameObject::Create("Sliders")->AddComponent<Sliders>();
    Frames(1);
    ASSERT_EQ(sliders->Effect(), effect);
    // The value is passed by operation name, and the call must report success before the effect is
    // read.
    ASSERT_TRUE(sliders->CallOperation("Focus", 4.5f));
    EXPECT_FLOAT_EQ(effect->focusDistance, 4.5f);
    // The blur grows with the distance from the focus and is full past the range.
    EXPECT_FLOAT_EQ(effect->BlurAt(4.5f), 0.0f);
    // Half the focus range beyond the focus gives half the blur.
    EXPECT_NEAR(effect->BlurAt(4.5f + effect->focusRange * 0.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(effect->BlurAt(100.0f), 1.0f);
}

}  // namespace
