/*
 * These tests run the game flow on a loaded shell scene: menu, run, completion or failure, restart
 * and home. Each sets the stored level before loading, lets the controller start up in the first
 * frames, calls its methods as the buttons and the game would, and then checks screens, sound,
 * vibration and stored values. Analytics, vibration cancels and garbage collections are read from
 * a trace, which holds what happened since the capture was opened. The stored level id links the
 * parts: it picks the level object, its task and the name that is reported.
 */
#include "shell/flow/GameController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/render/RenderSettings.h"
#include "shell/flow/GameData.h"
#include "shell/audio/VibrationOld.h"
#include "tests/shell/ShellScene.h"
#include "tests/support/TraceCapture.h"

namespace {

using hl::test::TraceCapture;
using shelltest::ShellScene;

// Analytics lines as "progression Start SlackLine" or "design Restart_btn_click".
std::vector<std::string> AnalyticsLines(TraceCapture& trace) {
    // An event that is not a design event is read as a progression: its status, then its names
    // joined by spaces. A score sent as a second name thus shows up at the end, as in "progression
    // Fail Zipline 120".
    std::vector<std::string> out;
    for (const auto& e : trace.Events("analytics")) {
        if (e["kind"] == "design") {
            out.push_back("design " + e["id"].get<std::string>());
        } else {
            std::string line = "progression " + e["status"].get<std::string>();
            for (const auto& name : e["names"]) line += " " + name.get<std::string>();
            out.push_back(line);
        }
    }
    return out;
}

class GameControllerTest : public ::testing::Test {
protected:
    // The development flag is global and outlives the scene, so it is cleared here even when an
    // assertion ends a test early.
    void TearDown() override { hl::Application::SetDevelopmentBuild(false); }
};

TEST_F(GameControllerTest, TheSceneOpensOnTheMainMenuWithTheChosenLevelIdleBehindIt) {
    ShellScene s;
    GameData::LevelId(1);
    // Set before loading, so that the controller can take its target frame rate from the display
    // when it starts.
    hl::Screen::SetRefreshRate(90);
    s.Load();
    // Turned on between loading and the first frame, so a start-up that hid the panel would be
    // noticed.
    s.controller->ScorePanle->SetActive(true);
    s.Frames(1);

    GameController& c = *s.controller;
    EXPECT_EQ(GameController::instance.Get(), &c);
    EXPECT_TRUE(ShellScene::Shown(c.MainMenuScreen));
    EXPECT_FALSE(ShellScene::Shown(c.GamePlayScreen));
    EXPECT_FALSE(ShellScene::Shown(c.LevelCompleteScreen));
    EXPECT_FALSE(ShellScene::Shown(c.LevelFailScreen));
    EXPECT_FALSE(ShellScene::Shown(c.SettingsScreen));
    EXPECT_TRUE(ShellScene::Shown(c.ScorePanle)) << "the score panel is left as it was";

    EXPECT_FALSE(s.levels[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(s.levels[1]->GetGameObject().ActiveSelf());
    shelltest::TestAdapter& task = *s.tasks[1][0];
    EXPECT_TRUE(task.GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(task.Auto);
    EXPECT_TRUE(s.miniGames[1]->ActiveSelf()) << "the mini-game shows itself idle";
    EXPECT_FALSE(s.miniGames[0]->ActiveSelf());
    EXPECT_TRUE(hl::RenderSettings::Fog());
    EXPECT_FLOAT_EQ(hl::RenderSettings::FogEndDistance(), 201.0f) << "the zipline's fog";
    EXPECT_EQ(hl::RenderSettings::GetFogMode(), hl::FogMode::Linear);
    // Leaves time for a delayed start to show itself; the task must still have recorded no setup.
    s.Seconds(2.0f);
    EXPECT_TRUE(task.setupTimes.empty()) << "no run starts behind the menu";

    EXPECT_TRUE(s.music->IsPlaying());
    EXPECT_EQ(s.music->Clip()->Name(), "bg");
    EXPECT_FLOAT_EQ(s.music->Volume(), 1.0f);
    EXPECT_EQ(hl::Application::TargetFrameRate(), 90);
    hl::Screen::SetRefreshRate(0);
}

TEST_F(GameControllerTest, StartingARunStartsTheTaskLowersTheMusicAndReportsTheLevel) {
    const struct {
        int levelId;
        const char* name;
    } cases[] = {{0, "SlackLine"}, {1, "Zipline"}};
    for (const auto& c : cases) {
        ShellScene s;
        GameData::LevelId(c.levelId);
        s.Load();
        s.Frames(1);
        // Opened after start-up, so the lines compared below come from StartGame alone.
        TraceCapture trace;
        s.controller->StartGame();
        EXPECT_FALSE(ShellScene::Shown(s.controller->MainMenuScreen));
        EXPECT_TRUE(ShellScene::Shown(s.controller->GamePlayScreen));
        EXPECT_EQ(s.tasks[static_cast<std::size_t>(c.levelId)][0]->setupTimes.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(s.music->Volume(), 0.5f);
        EXPECT_EQ(AnalyticsLines(trace),
                  std::vector<std::string>{std::string("progression Start ") + c.name});
    }
}

// The screens and the music change at once, but vibration is cancelled by a delayed step: still
// running at 0.4 s, stopped by 0.6 s. The trace then pins the cancel to 0.5 s, give or take one
// frame. Unlike a failure, a completion is reported without a score.
TEST_F(GameControllerTest, CompletingShowsTheCompleteScreenAndStopsVibrationHalfASecondLater) {
    ShellScene s;
    s.Load();
    s.Frames(1);
    s.controller->StartGame();
    // Asks for a long vibration, so that its end can be put down to the cancel and not to it
    // running out.
    VibrationOld::Vibrate(5000);
    TraceCapture trace;
    s.controller->OnComplete();
    EXPECT_FALSE(ShellScene::Shown(s.controller->GamePlayScreen));
    EXPECT_TRUE(ShellScene::Shown(s.controller->LevelCompleteScreen));
    EXPECT_FLOAT_EQ(s.music->Volume(), 1.0f);
    const double completedAt = hl::Time::TimeAsDouble();
    s.Seconds(0.4f);
    EXPECT_TRUE(hl::Vibration::Recording().IsVibratingNow());
    s.Seconds(0.2f);
    EXPECT_FALSE(hl::Vibration::Recording().IsRunning(hl::Time::TimeAsDouble()));
    const auto cancels = trace.Events("vibrate_cancel");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_NEAR(cancels[0]["t"].get<double>() - completedAt, 0.5, ShellScene::kDt);
    EXPECT_EQ(AnalyticsLines(trace), std::vector<std::string>{"progression Complete SlackLine"});
}

TEST_F(GameControllerTest, FailingShowsTheScorePanelForTheZiplineOnlyAndSendsTheScore) {
    const struct {
        int levelId;
        bool scorePanel;
        const char* event;
    } cases[] = {{0, false, "progression Fail SlackLine 0"}, {1, true, "progression Fail Zipline 120"}};
    for (const auto& c : cases) {
        ShellScene s;
        GameData::LevelId(c.levelId);
        s.Load();
        s.Frames(1);
        // Starts the panel in the opposite state, so OnFail has to set it in both cases: hide it
        // for level 0 and show it for level 1.
        s.controller->ScorePanle->SetActive(!c.scorePanel);
        s.controller->StartGame();
        // Only the zipline case sets a score; the other one is expected to report 0.
        if (c.levelId == 1) GameData::Score(120);
        s.sound->PlayLoopSound(SoundType::ZiplineDrag, 1.0f);
        VibrationOld::VibratePattern(1);
        TraceCapture trace;
        s.controller->OnFail();
        EXPECT_EQ(ShellScene::Shown(s.controller->ScorePanle), c.scorePanel) << c.levelId;
        EXPECT_TRUE(ShellScene::Shown(s.controller->LevelFailScreen));
        EXPECT_FALSE(ShellScene::Shown(s.controller->GamePlayScreen));
        EXPECT_FLOAT_EQ(s.music->Volume(), 1.0f);
        EXPECT_FALSE(s.loop->IsPlaying()) << "the looping effect stops";
        s.Seconds(0.6f);
        EXPECT_FALSE(hl::Vibration::Recording().IsRunning(hl::Time::TimeAsDouble()));
        EXPECT_EQ(AnalyticsLines(trace), std::vector<std::string>{c.event});
        for (const auto& e : trace.Events("analytics")) {
            EXPECT_FALSE(e.contains("score")) << "the score goes only as the second name: " << e.dump();
        }
    }
}

TEST_F(GameControllerTest, RestartReloadsTheSceneOnTheMainMenuWithTheSameLevel) {
    ShellScene s;
    GameData::LevelId(1);
    s.Load();
    s.Frames(1);
    s.controller->StartGame();
    s.controller->OnFail();
    // Kept only to compare addresses after the reload; it must not be dereferenced once the old
    // scene is gone.
    const GameController* before = s.controller;
    s.sound->PlayLoopSound(SoundType::ZiplineDrag, 1.0f);
    VibrationOld::VibratePattern(1);
    TraceCapture trace;
    s.controller->Restart();
    // Sound and vibration are checked before another frame runs, so Restart has to stop them
    // itself, without the half second that OnFail leaves.
    EXPECT_FALSE(s.loop->IsPlaying());
    EXPECT_FALSE(hl::Vibration::Recording().IsRunning(hl::Time::TimeAsDouble()));
    // The reload needs frames to take effect, after which the scene helper's controller pointer
    // refers to the new object.
    s.Frames(2);
    ASSERT_NE(s.controller, before);
    EXPECT_EQ(GameController::instance.Get(), s.controller) << "the reloaded scene's controller takes over";
    EXPECT_EQ(hl::SceneManager::ActiveSceneIndex(), 2);
    EXPECT_TRUE(ShellScene::Shown(s.controller->MainMenuScreen));
    EXPECT_TRUE(s.levels[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(GameData::LevelId(), 1);
    EXPECT_EQ(AnalyticsLines(trace), std::vector<std::string>{"design Restart_btn_click"});
}

// RestartGame loads scene 1, the mode menu, while Restart reloads scene 2. Both report the same
// design event, so analytics alone cannot tell them apart.
TEST_F(GameControllerTest, HomeGoesBackToTheModeMenu) {
    ShellScene s;
    s.Load();
    s.Frames(1);
    s.controller->OnComplete();
    TraceCapture trace;
    s.controller->RestartGame();
    s.Frames(1);
    EXPECT_EQ(hl::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_FALSE(GameController::instance) << "a controller destroyed with its scene counts as none";
    EXPECT_EQ(AnalyticsLines(trace), std::vector<std::string>{"design Restart_btn_click"});
}

// Opening and closing go through the same method, so each of the two calls cancels vibration once
// and logs the same event.
TEST_F(GameControllerTest, TheSettingsButtonSwapsTheSettingsScreenAndTheMainMenu) {
    ShellScene s;
    s.Load();
    s.Frames(1);
    TraceCapture trace;
    s.controller->SettingsBtn(true);
    EXPECT_TRUE(ShellScene::Shown(s.controller->SettingsScreen));
    EXPECT_FALSE(ShellScene::Shown(s.controller->MainMenuScreen));
    s.controller->SettingsBtn(false);
    EXPECT_FALSE(ShellScene::Shown(s.controller->SettingsScreen));
    EXPECT_TRUE(ShellScene::Shown(s.controller->MainMenuScreen));
    EXPECT_EQ(trace.Events("vibrate_cancel").size(), 2u);
    EXPECT_EQ(AnalyticsLines(trace),
              (std::vector<std::string>{"design Setting_btn_click", "design Setting_btn_click"}));
}

TEST_F(GameControllerTest, GarbageIsCollectedEveryFiftySecondsCountedAfreshOnEachReload) {
    ShellScene s;
    // Opened before loading, so collections are caught from the first frame on.
    TraceCapture trace;
    s.Load();
    s.Seconds(120.0f);
    // The old count would next be due at 150.05 s. The reload drops it and starts again from 120.1
    // s, giving 170.1 s; the run ends near 180 s, before a fourth.
    s.controller->Restart();
    s.Seconds(60.0f);
    std::vector<double> times;
    for (const auto& e : trace.Events("gc")) {
        // Keeps the controller's own collections and drops those traced under another name.
        if (e["by"] == "GameController") times.push_back(e["t"].get<double>());
    }
    // First frame at 0.05 s; the reload's first frame at 120.1 s.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 50.05, ShellScene::kDt);
    EXPECT_NEAR(times[1], 100.05, ShellScene::kDt);
    EXPECT_NEAR(times[2], 170.1, ShellScene::kDt);
}

TEST_F(GameControllerTest, AStoredLevelOutsideTheLevelsPlaysTheFirstLevelAndIsRepaired) {
    // The scene has two levels, with ids 0 and 1, so 2 is the first value past the end and -1 the
    // last before the start.
    for (int stored : {-1, 2, 99}) {
        ShellScene s;
        GameData::LevelId(stored);
        s.Load();
        s.Frames(1);
        EXPECT_TRUE(s.levels[0]->GetGameObject().ActiveSelf()) << stored;
        EXPECT_FALSE(s.levels[1]->GetGameObject().ActiveSelf()) << stored;
        // The fallback is also written back to the store, so later readers of the id see a valid
        // level.
        EXPECT_EQ(GameData::LevelId(), 0) << stored;
        TraceCapture trace;
        s.controller->StartGame();
        EXPECT_EQ(s.tasks[0][0]->setupTimes.size(), 1u);
        EXPECT_EQ(AnalyticsLines(trace), std::vector<std::string>{"progression Start SlackLine"});
    }
}

// LevelNo counts from 1 while the stored id counts from 0: 2 plays level 1 and 1 plays level 0.
// Values outside the levels, here 0, 3 and -4, leave the stored id as it was.
TEST_F(GameControllerTest, ADevelopmentBuildForcesLevelNoOnEveryReset) {
    const struct {
        int levelNo;
        int stored;
        int played;
    } cases[] = {{2, 0, 1}, {1, 1, 0}, {0, 1, 1}, {3, 1, 1}, {-4, 0, 0}};
    for (const auto& c : cases) {
        ShellScene s;
        hl::Application::SetDevelopmentBuild(true);
        GameData::LevelId(c.stored);
        s.Load();
        // Set after loading but before the first frame, in which the controller resets and reads
        // it.
        s.controller->LevelNo = c.levelNo;
        s.Frames(1);
        EXPECT_EQ(GameData::LevelId(), c.played) << "LevelNo " << c.levelNo;
        EXPECT_TRUE(s.levels[static_cast<std::size_t>(c.played)]->GetGameObject().ActiveSelf()) << c.levelNo;
        // A release build ignores it.
        hl::Application::SetDevelopmentBuild(false);
        // The development pass may have overwritten the stored id, so it is put back before Reset
        // is called directly.
        GameData::LevelId(c.stored);
        s.controller->Reset();
        EXPECT_EQ(GameData::LevelId(), c.stored);
    }
}

TEST_F(GameControllerTest, TheDelayRoutineCallsBackOnceAndDiesWithItsObject) {
    ShellScene s;
    s.Load();
    s.Frames(1);
    int calls = 0;
    s.controller->StartCoroutine(GameController::Delay([&] { ++calls; }, 0.5f));
    s.Seconds(0.45f);
    EXPECT_EQ(calls, 0);
    // The total reaches 0.55 s, just past the 0.5 s delay; the further second below shows that the
    // call is not repeated.
    s.Seconds(0.1f);
    EXPECT_EQ(calls, 1);
    s.Seconds(1.0f);
    EXPECT_EQ(calls, 1);

    // Picks whichever level is active, since the routine has to be running before deactivating its
    // owner can end it.
    hl::GameObject* holder = s.levels[0]->GetGameObject().ActiveSelf() ? &s.levels[0]->GetGameObject()
                                                                       : &s.levels[1]->GetGameObject();
    holder->GetComponent<LevelProperties>()->StartCoroutine(GameController::Delay([&] { ++calls; }, 0.5f));
    holder->SetActive(false);
    s.Seconds(1.0f);
    EXPECT_EQ(calls, 1) << "deactivating the owner ends the routine";
}

}  // namespace
