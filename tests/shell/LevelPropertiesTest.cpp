/*
 * Drives a level through its tasks in the small gameplay scene and checks when each task becomes
 * active, when its OnSetup runs and how dark the screen is. Completing a task that has a successor
 * moves the task index at once, but the next task comes on only after the fade-out and the pause,
 * and then waits for its own delay. Completing the last task shows the complete screen. Time moves
 * in fixed frames, so the waits are chosen to fall between the nominal times of these steps.
 */
#include "shell/flow/LevelProperties.h"

#include <gtest/gtest.h>

#include "platform/ui/ScreenFader.h"
#include "shell/flow/GameData.h"
#include "tests/shell/ShellScene.h"
#include "tests/support/TraceCapture.h"

namespace {

using shelltest::ShellScene;
// Above zero, so that a task's activation and its OnSetup fall in different frames: 0.3 s is six
// frames of 0.05 s.
constexpr float kTaskDelay = 0.3f;

// The scene's default is one task per level, so the first completion is also the last and there is
// no next task to bring on behind a fade.
TEST(LevelPropertiesTest, CompletingTheOnlyTaskCompletesTheLevelAtOnceWithoutAFade) {
    ShellScene s;
    s.Load();
    s.Frames(1);
    s.controller->StartGame();
    s.levels[0]->OnCompleteTask();
    EXPECT_TRUE(ShellScene::Shown(s.controller->LevelCompleteScreen));
    s.Frames(1);
    EXPECT_FLOAT_EQ(hl::ScreenFader::Instance()->Opacity(), 0.0f);
    EXPECT_FALSE(hl::ScreenFader::Instance()->IsFading());
}

// A two-task level: the second task comes on behind a 1 s fade-out and a 0.5 s pause, starts by
// itself after its own Delay, and the screen fades back in over 1 s.
class LevelPropertiesTwoTaskTest : public ::testing::Test {
protected:
    // The task counts and the delay must be set before Load, because the scene builder reads them
    // while it creates the tasks. StartGame sets the first task up at once in spite of its delay,
    // so the tests begin with one setup already recorded for it.
    void SetUp() override {
        s.tasksPerLevel = {2, 1};
        s.taskDelay = kTaskDelay;
        s.Load();
        s.Frames(1);
        s.controller->StartGame();
        first = s.tasks[0][0];
        second = s.tasks[0][1];
        ASSERT_EQ(first->setupTimes.size(), 1u);
    }
    ShellScene s;
    // Both pointers are borrowed from the scene's objects and can be looked up only after Load has
    // filled the task lists.
    shelltest::TestAdapter* first = nullptr;
    shelltest::TestAdapter* second = nullptr;
};

TEST_F(LevelPropertiesTwoTaskTest, TheNextTaskComesOnBehindTheFadeAndStartsAfterItsDelay) {
    hl::ScreenFader& fader = *hl::ScreenFader::Instance();
    const float completedAt = hl::Time::time();
    s.levels[0]->OnCompleteTask();
    EXPECT_FALSE(ShellScene::Shown(s.controller->LevelCompleteScreen));
    // The index already names the second task although its object stays inactive until the pause
    // is over.
    EXPECT_EQ(s.levels[0]->CurrentTaskIndex(), 1);

    s.Seconds(0.5f);
    // Ten frames are half of the 1 s fade, so the opacity should be 0.5; the tolerance of 0.06
    // allows for one frame (0.05) more or less.
    EXPECT_NEAR(fader.Opacity(), 0.5f, 0.06f);
    s.Seconds(0.55f);  // just past the fade-out
    EXPECT_FLOAT_EQ(fader.Opacity(), 1.0f);
    EXPECT_FALSE(second->GetGameObject().ActiveSelf()) << "still in the pause";
    // This brings the total to 1.55 s, one frame past the 1.5 s of fade-out and pause.
    s.Seconds(0.5f);
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());
    EXPECT_TRUE(second->Auto);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf()) << "the finished task is left active";
    EXPECT_TRUE(fader.IsFading()) << "fading back in";

    // At 2.55 s the fade back in, begun near 1.5 s, is over, and the setup due near 1.8 s has been
    // recorded.
    s.Seconds(1.0f);
    EXPECT_FLOAT_EQ(fader.Opacity(), 0.0f);
    ASSERT_EQ(second->setupTimes.size(), 1u);
    // Fade 1 s + pause 0.5 s + the task's own delay, to within a frame or two.
    EXPECT_NEAR(second->setupTimes[0] - completedAt, 1.0f + 0.5f + kTaskDelay, 3 * ShellScene::kDt);
    EXPECT_EQ(first->setupTimes.size(), 1u);

    s.levels[0]->OnCompleteTask();
    EXPECT_TRUE(ShellScene::Shown(s.controller->LevelCompleteScreen)) << "the last task completes the level";
}

TEST_F(LevelPropertiesTwoTaskTest, RestartingATaskPlaysTheSameTaskAgainBehindTheFade) {
    s.levels[0]->Restarttask();
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    // Just past the 1.5 s of fade-out and pause, but before the task's delay runs out near 1.8 s.
    s.Seconds(1.6f);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_TRUE(first->Auto);
    s.Seconds(kTaskDelay + 0.1f);
    // One setup came from StartGame and one from the restart; the unchanged index below shows that
    // a restart does not advance the level.
    EXPECT_EQ(first->setupTimes.size(), 2u);
    EXPECT_TRUE(second->setupTimes.empty());
    EXPECT_EQ(s.levels[0]->CurrentTaskIndex(), 0);
}

TEST_F(LevelPropertiesTwoTaskTest, ALevelSwitchedOffInTheMiddleOfTheSwitchGivesTheScreenBack) {
    s.levels[0]->OnCompleteTask();
    s.Seconds(1.2f);  // dark, in the pause
    ASSERT_FLOAT_EQ(hl::ScreenFader::Instance()->Opacity(), 1.0f);
    s.controller->Restart();
    // The controller's restart cuts the switch off while the screen is fully dark. 1.1 s is enough
    // for a 1 s fade back in, so a screen left dark would show here.
    s.Seconds(1.1f);
    EXPECT_FLOAT_EQ(hl::ScreenFader::Instance()->Opacity(), 0.0f);
    EXPECT_TRUE(ShellScene::Shown(s.controller->MainMenuScreen));
}

// The waits of 1.45 s and 1.6 s lie on either side of the 1.5 s that fade-out and pause take, so
// the timing must hold with no fader to report the end of the fade. The tasks have no delay here,
// and two more frames are enough for the setup.
TEST(LevelPropertiesTest, WithoutAFaderTheNextTaskStillComesOnAfterTheFadeTime) {
    ShellScene s(/*withFader=*/false);
    s.tasksPerLevel = {2, 1};
    s.Load();
    s.Frames(1);
    s.controller->StartGame();
    s.levels[0]->OnCompleteTask();
    s.Seconds(1.45f);
    EXPECT_FALSE(s.tasks[0][1]->GetGameObject().ActiveSelf());
    s.Seconds(0.15f);
    EXPECT_TRUE(s.tasks[0][1]->GetGameObject().ActiveSelf());
    s.Frames(2);
    EXPECT_EQ(s.tasks[0][1]->setupTimes.size(), 1u);
}

TEST(LevelPropertiesTest, AFadeOutThatIsInterruptedDoesNotStallTheLevel) {
    ShellScene s;
    s.tasksPerLevel = {2, 1};
    s.Load();
    s.Frames(1);
    s.controller->StartGame();
    hl::test::TraceCapture trace;
    s.levels[0]->OnCompleteTask();
    s.Seconds(0.5f);
    hl::ScreenFader::Instance()->FadeIn(0.1f);  // drops the level's callback
    // Two seconds after the completion the task must be on, even though the fade-out was cut short
    // at 0.5 s and never reported back. The level notices this by itself and logs a warning.
    s.Seconds(1.5f);
    EXPECT_TRUE(s.tasks[0][1]->GetGameObject().ActiveSelf());
    bool warned = false;
    for (const auto& e : trace.Events("log")) {
        // Stays true once one text matches, so other log lines do not matter.
        warned = warned || e["text"].get<std::string>().find("did not finish") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

// A switch asked for while another is still fading out replaces it: the fade goes on, and only
// the newer task comes on, once, after the pause.
TEST(LevelPropertiesTest, ASecondSwitchDuringTheFadeOutReplacesTheFirst) {
    for (const bool withFader : {true, false}) {
        SCOPED_TRACE(withFader ? "with a fader" : "without a fader");
        ShellScene s(withFader);
        // Three tasks are needed: the first completion asks for task 1, and the second, 0.4 s
        // later, asks for task 2 in its place.
        s.tasksPerLevel = {3, 1};
        s.Load();
        s.Frames(1);
        s.controller->StartGame();
        // Opened after StartGame, so the activation counted below belongs to the switches and not
        // to the start of the level.
        hl::test::TraceCapture trace;
        s.levels[0]->OnCompleteTask();
        s.Seconds(0.4f);
        s.levels[0]->OnCompleteTask();
        // Even counted from the second request, the fade-out, the pause and the fade-in add up to
        // 2.5 s.
        s.Seconds(2.5f);
        EXPECT_FALSE(s.tasks[0][1]->GetGameObject().ActiveSelf()) << "the replaced switch never came";
        EXPECT_TRUE(s.tasks[0][2]->GetGameObject().ActiveSelf());
        EXPECT_EQ(trace.Events("gc").size(), 1u) << "one task activation";
        if (withFader) {
            EXPECT_FLOAT_EQ(hl::ScreenFader::Instance()->Opacity(), 0.0f);
        }
    }
}

// With only the level's component switched off, its switch is called off while it fades out, but
// runs on once the screen is dark; either way the screen comes back.
TEST(LevelPropertiesTest, SwitchingTheComponentOffCallsOffASwitchThatIsStillFadingOut) {
    struct Case {
        const char* name;
        float offAfter;
        bool taskComesOn;
    };
    // The fade-out takes the first second and the pause the next half, so 0.4 s falls in the one
    // and 1.2 s in the other.
    for (const Case& c : {Case{"fading out", 0.4f, false}, Case{"in the pause", 1.2f, true}}) {
        SCOPED_TRACE(c.name);
        ShellScene s;
        s.tasksPerLevel = {2, 1};
        s.Load();
        s.Frames(1);
        s.controller->StartGame();
        s.levels[0]->OnCompleteTask();
        s.Seconds(c.offAfter);
        s.levels[0]->SetEnabled(false);
        s.Seconds(2.5f);
        EXPECT_EQ(s.tasks[0][1]->GetGameObject().ActiveSelf(), c.taskComesOn);
        EXPECT_FLOAT_EQ(hl::ScreenFader::Instance()->Opacity(), 0.0f);
    }
}

TEST(LevelPropertiesTest, AnAutomaticTaskStartsItselfAfterItsDelayEachTimeItIsEnabled) {
    ShellScene s;
    s.taskDelay = kTaskDelay;
    s.Load();
    s.Frames(1);
    shelltest::TestAdapter& task = *s.tasks[0][0];
    task.GetGameObject().SetActive(false);
    // Auto is set while the task is inactive so that it already holds when the task is enabled.
    // StartGame is not called in this test, so the one setup recorded comes from enabling the
    // task.
    task.Auto = true;
    const float enabledAt = hl::Time::time();
    task.GetGameObject().SetActive(true);
    s.Seconds(kTaskDelay + 0.1f);
    ASSERT_EQ(task.setupTimes.size(), 1u);
    // The delay can end between two frames, so the setup may come up to one frame late.
    EXPECT_NEAR(task.setupTimes[0] - enabledAt, kTaskDelay, ShellScene::kDt + 1e-4f);
}

}  // namespace
