// What the end cards say about the run just played, in the real game in process: the stars lit on
// the complete card with the rules under them, and how far a failed run got on the fail card.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/run/Autoplay.h"
#include "content/assets/UiKit.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rope/DynamicRope.h"
#include "shell/flow/GameData.h"
#include "shell/flow/RunStars.h"
#include "shell/ui/UIUpdate.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"
#include "tests/support/AutoplayRun.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {

// Lets an automatic hand play real runs from scene 0 until an end card shows, then reads the
// card's texts, images and visibility by object name. The level, the tutorial progress, the coins
// and the remote scenario shape the run, so tests that need them set them before loading the
// scene. Waiting steps frames until a condition holds or its time runs out, and some conditions
// also sample the game on the way.
class EndCardsTest : public hl::test::AutoplayRun {
protected:
    // A missing object or text component gives a marker such as "<no FailHint>", so the comparison
    // fails with a readable message.
    static std::string TextOf(const char* name) {
        const hl::GameObject* object = hl::GameObject::Find(name);
        const hl::Text* text = object != nullptr ? object->GetComponent<hl::Text>() : nullptr;
        return text != nullptr ? text->text : "<no " + std::string(name) + ">";
    }
    // A star counts as lit only when its colour equals the kit's gold exactly; a star that is not
    // found counts as unlit.
    static int LitStars() {
        int lit = 0;
        for (const char* name : {"Star0", "Star1", "Star2"}) {
            const hl::GameObject* star = hl::GameObject::Find(name);
            if (star != nullptr && star->GetComponent<hl::Image>()->color == content::ui::kGold) ++lit;
        }
        return lit;
    }
    static bool Active(const char* name) {
        const hl::GameObject* object = hl::GameObject::Find(name);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // A zipline run on the course (past the tutorial), in a fresh store.
    void StartZipline() {
        // Opened before the values are set, since a fresh store opened later would not hold them.
        hl::PlayerPrefs::OpenInMemory();
        GameData::LevelId(1);
        GameData::Tutorial(5);
        engine.LoadSceneNow(0);
    }
};

TEST_F(EndCardsTest, TheCompleteCardLightsTheStarsTheCrossingEarnedAndSaysWhatEachIsFor) {
    engine.LoadSceneNow(0);
    ASSERT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 90.0)) << "the hand's run completes";
    EXPECT_EQ(LitStars(), RunStars::Earned(0));
    // Without this, no lit stars and no earned stars would agree and pass.
    EXPECT_GE(LitStars(), 1);
    EXPECT_EQ(TextOf("StarsLine"), RunStars::StarsLine(0));
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(TextOf("StarsLine").rfind("Crossed \u00b7 Under ", 0), 0u) << TextOf("StarsLine");
}

TEST_F(EndCardsTest, TheFailCardSaysHowFarTheWalkerGotOrWhichLineTheRiderCrashedOn) {
    struct Case {
        const char* what;
        int level;
    };
    for (const Case& c : {Case{"slackline", 0}, Case{"zipline", 1}}) {
        SCOPED_TRACE(c.what);
        hl::PlayerPrefs::OpenInMemory();
        GameData::LevelId(c.level);
        GameData::SL_Tutorial(2);  // the walker may fall
        GameData::Tutorial(5);     // the rider rides the course, not the tutorial line
        // Replaces the hand before the scene loads, so that the losing one plays the run from its
        // start.
        hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Fail);
        engine.LoadSceneNow(0);
        float reached = -1.0f;
        // Called again and again while waiting, it keeps the distance from the last time the walk
        // was still running, which is the value the card should report.
        const auto failed = [&] {
            if (const BalanceWalk_MiniGame* game = BalanceWalk_MiniGame::Instance; game != nullptr && game->CurrentRope()) {
                if (game->GameCanWork) reached = game->CurrentRope()->distanceCovered;
            }
            return Showing("LevelFailScreen");
        };
        ASSERT_TRUE(Until(failed, 90.0)) << "the wrong hand fails the run";
        // After a zipline crash the card comes in over the fall a moment later.
        ASSERT_TRUE(Until([] { return Showing("FailPanel"); }, 2.0));
        if (c.level == 0) {
            ASSERT_GT(reached, 0.0f);
            // The share is rounded down: 0.429 of the rope reads as 42 %.
            EXPECT_EQ(TextOf("FailHint"),
                      "You walked " + std::to_string(static_cast<int>(std::floor(reached * 100.0f))) + " % of the rope");
        } else {
            const ZipLine_miniGame* zip = ZipLine_miniGame::Instance;
            ASSERT_NE(zip, nullptr);
            EXPECT_EQ(TextOf("FailHint"), "Crashed on line " + std::to_string(zip->CurrentRopeIndex + 1) + " of " +
                                              std::to_string(zip->RopesCount));
        }
    }
}

TEST_F(EndCardsTest, HomeGoesWithItsLabelWhenARemoteScenarioSkipsTheModeMenu) {
    struct Case {
        const char* scenario;
        bool home;
    };
    for (const Case& c : {Case{"Manual", true}, Case{"Zipline", false}}) {
        SCOPED_TRACE(c.scenario);
        // The splash takes the scenario from the remote configuration and routes by it.
        hl::Analytics::SetRemoteConfig({{"Senario", c.scenario}});
        StartZipline();
        // The buttons come in after the card, so the wait includes Restart; otherwise Home could
        // look absent merely because it was too early.
        ASSERT_TRUE(Until([] { return Showing("LevelCompleteScreen") && Active("RestartButton"); }, 120.0))
            << "the hand's run completes and the card's buttons come in";
        EXPECT_TRUE(Active("RestartLabel"));
        EXPECT_EQ(Active("HomeButton"), c.home);
        EXPECT_EQ(Active("HomeLabel"), c.home) << "the label stands and goes with its button";
    }
    // The configuration is global and would otherwise carry over into later tests.
    hl::Analytics::SetRemoteConfig({});
}

TEST_F(EndCardsTest, TheCoinCountersCountToTheStoredCoinTotal) {
    // A static that outlives a run; from zero the counter has the whole way to 37 to go.
    UIUpdate::oldCoins = 0;
    hl::PlayerPrefs::OpenInMemory();
    GameData::Coins(37);
    engine.LoadSceneNow(0);
    ASSERT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 90.0)) << "the hand's run completes";
    EXPECT_TRUE(Until([] { return TextOf("CoinsPanelText") == "37"; }, 5.0)) << TextOf("CoinsPanelText");
}

TEST_F(EndCardsTest, ABoostRunningAtTheLastLinesEndEndsWithTheRunItsBarHiddenThroughTheDrag) {
    StartZipline();
    // With 5 ropes the last line has index 4; the check for more than zero ropes keeps an empty
    // course from matching index -1.
    const auto onLastLine = [] {
        const ZipLine_miniGame* zip = ZipLine_miniGame::Instance;
        return zip != nullptr && zip->GameCanWork && zip->RopesCount > 0 && zip->CurrentRopeIndex == zip->RopesCount - 1;
    };
    ASSERT_TRUE(Until(onLastLine, 120.0)) << "the hand rides to the last line";
    ZipLine_miniGame* zip = ZipLine_miniGame::Instance;
    zip->BoostTime = 60.0f;  // still running when the line ends
    zip->ActiveBoost(zip->currentPlayer->GetTransform().Position());
    ASSERT_TRUE(Until([] { return Active("BoostBar"); }, 1.0));
    // The run stops counting as playable at the line's end, before the card shows; the frames in
    // between are the drag examined below.
    ASSERT_TRUE(Until([zip] { return !zip->GameCanWork; }, 60.0)) << "the rider reaches the last line's end";
    int dragFrames = 0;
    // The limit of 600 frames ends the loop if the card never comes, and the check after it then
    // fails.
    while (!Showing("LevelCompleteScreen") && dragFrames < 600) {
        EXPECT_FALSE(Active("BoostBar")) << "drag frame " << dragFrames;
        // One report is enough; without leaving here the same failure could repeat for each drag
        // frame.
        if (Active("BoostBar")) break;
        Frame();
        ++dragFrames;
    }
    // With no drag frames the loop would have checked nothing.
    EXPECT_GT(dragFrames, 0) << "the finish drag took frames";
    EXPECT_TRUE(Showing("LevelCompleteScreen"));
    EXPECT_FALSE(Active("BoostBar"));
}

}  // namespace
