// The frame cap of the game's scenes: menus and pauses capped, runs free.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/flow/FrameCap.h"
#include "shell/flow/GameController.h"
#include "shell/flow/RunPause.h"
#include "tests/support/GameScenes.h"

namespace {

// Loads game scenes, ticks the engine and reads the resulting cap back from hl::Application, where
// 0 means no cap. The cap is reached through static calls and is not tied to one test, so the
// fixture zeroes it on both sides. The last test skips the scenes and asks FrameCap::Choose
// directly.
class FrameCapTest : public hl::test::GameScenesTest {
protected:
    void SetUp() override {
        GameScenesTest::SetUp();
        hl::PlayerPrefs::SetInt("PP", 1);
        hl::Application::SetFrameRateCap(0);
    }
    void TearDown() override {
        GameScenesTest::TearDown();
        // Comes after the base teardown, so the cap ends at 0 whatever that step leaves behind.
        hl::Application::SetFrameRateCap(0);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(1.0f / 60.0f);
    }

};

TEST_F(FrameCapTest, TheGameplayMenuAndThePauseAreCappedAndARunIsNot) {
    engine.LoadSceneNow(2);
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), FrameCap::kMenuFps) << "the main menu";
    EXPECT_TRUE(hl::Application::StillScreen());
    GameController* controller = GameController::instance;
    ASSERT_NE(controller, nullptr);
    controller->StartGame();
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), 0) << "a run plays at the display's rate";
    EXPECT_FALSE(hl::Application::StillScreen());
    RunPause* pause = hl::FindObjectOfType<RunPause>();
    ASSERT_NE(pause, nullptr);
    pause->Pause();
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), FrameCap::kMenuFps) << "paused";
    EXPECT_TRUE(hl::Application::StillScreen()) << "the pause panel is still";
    // Resuming first puts the cap back to 0, so the menu rate expected after OnFail cannot be left
    // over from the pause.
    pause->Resume();
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), 0);
    controller->OnFail();
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), FrameCap::kMenuFps) << "the end screen is a menu";
}

TEST_F(FrameCapTest, TheSplashIsCappedAndADeveloperSceneAfterItIsNot) {
    // The splash sets a cap first; the 0 read in scene 3 then proves it was lifted, not merely
    // never set.
    engine.LoadSceneNow(0);
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), FrameCap::kMenuFps);
    engine.LoadSceneNow(3);  // the rope lab: no cap of its own
    Frames(2);
    EXPECT_EQ(hl::Application::FrameRateCap(), 0);
}

// The attract mode's demonstration is a run for the picture, but plays at the menu's rate.
TEST_F(FrameCapTest, OnlyARunThatPlaysIsFree) {
    EXPECT_EQ(FrameCap::Choose(false, false), FrameCap::kMenuFps);
    EXPECT_EQ(FrameCap::Choose(true, false), 0);
    // A pause overrides a run: the first flag alone gives 0, both give kMenuFps.
    EXPECT_EQ(FrameCap::Choose(true, true), FrameCap::kMenuFps);
    EXPECT_EQ(FrameCap::Choose(true, false, true), FrameCap::kMenuFps) << "a demonstration";
}

}  // namespace
