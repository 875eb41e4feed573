// The stars of a completed run and how far a failed one got, as the end screens say them.
#include "shell/flow/RunStars.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/PlayerPrefs.h"
#include "shell/flow/GameData.h"
#include "shell/flow/Records.h"
#include "tests/support/TestEngine.h"

namespace {

// Records and RunStars are both used through static calls, so what they hold outlives a test, and
// SetUp has to start a new run in each. RunStars is told the walking time and the halts, while the
// end of the crossing is reported to Records alone; the two must therefore be driven together.
class RunStarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::PlayerPrefs::OpenInMemory();
        Records::RunStarted();
        RunStars::RunStarted();
    }
    void TearDown() override { hl::PlayerPrefs::OpenInMemory(); }
    // A crossing of `seconds` of game time at a pace that walks the rope in `walk` seconds, with
    // `halts` halts on the way.
    void Cross(float walk, float seconds, int halts) {
        Records::RunStarted();
        RunStars::RunStarted();
        Records::CrossingStarted();
        RunStars::CrossingStarted(walk);
        // The halts are reported before any time passes, so they add to the count without
        // lengthening the crossing.
        for (int i = 0; i < halts; ++i) RunStars::WalkerHalted();
        // Fifty ticks of 0.02 s make a second, so 41 s is 2050 ticks; adding 0.5 rounds to the
        // nearest tick instead of cutting one off.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) engine.Tick(0.02f);
        Records::CrossingEnded();
    }
    hl::test::TestEngine engine;
};

// With a par of 50 s, 51 s without a halt loses only the pace star, 44 s with one halt loses only
// the halt star, and 84 s with three halts keeps just the star for arriving.
TEST_F(RunStarsTest, ACrossingEarnsAStarForArrivingOneForThePaceAndOneForNoHalt) {
    const struct {
        float seconds;
        int halts;
        int stars;
        const char* line;
    } cases[] = {
        {41.0f, 0, 3, "Crossed \u00b7 Under 50 s (41.0 s) \u00b7 No halt (none)"},
        {50.0f, 0, 3, "Crossed \u00b7 Under 50 s (50.0 s) \u00b7 No halt (none)"},  // par itself counts
        {44.0f, 1, 2, "Crossed \u00b7 Under 50 s (44.0 s) \u00b7 No halt (1 halt)"},
        {51.0f, 0, 2, "Crossed \u00b7 Under 50 s (51.0 s) \u00b7 No halt (none)"},
        {84.0f, 3, 1, "Crossed \u00b7 Under 50 s (84.0 s) \u00b7 No halt (3 halts)"},  // the slow crawl
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Cross(40.0f, c.seconds, c.halts);  // par: 40 s x 1.25
        EXPECT_FLOAT_EQ(RunStars::ParSeconds(), 50.0f);
        EXPECT_EQ(RunStars::Earned(0), c.stars);
        EXPECT_EQ(RunStars::StarsLine(0), c.line);
    }
}

// Finishing alone gives one star. For 8 panes the next two come at 240 and 400 points, which is 30
// and 50 a pane, and each limit itself counts: 239 earns one star, 240 two. A course with no panes
// stays at one star whatever the score.
TEST_F(RunStarsTest, AZiplineFinishEarnsStarsForTheScoreAgainstTheCoursesPanes) {
    GameData::LevelId(1);
    const struct {
        int panes;
        int score;
        int stars;
    } cases[] = {{8, 0, 1}, {8, 239, 1}, {8, 240, 2}, {8, 399, 2}, {8, 400, 3}, {8, 900, 3}, {0, 500, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.panes) + " panes, " + std::to_string(c.score) + " points");
        RunStars::RunStarted();
        RunStars::CoursePanes(c.panes);
        GameData::Score(c.score);
        EXPECT_EQ(RunStars::Earned(1), c.stars);
    }
    RunStars::CoursePanes(8);
    GameData::Score(250);
    EXPECT_EQ(RunStars::StarsLine(1), "Finished \u00b7 240 points \u00b7 400 points (you: 250)");
}

TEST_F(RunStarsTest, AFailedRunSaysHowFarItGotAndANewRunForgetsIt) {
    EXPECT_EQ(RunStars::HowFarLine(0), "So close. Try again!") << "nothing known yet";
    // The share is cut down, not rounded: 4.9 % reads as 4 %. Shares above the whole rope are
    // capped at 100 %.
    RunStars::Reached(0.049f);
    EXPECT_EQ(RunStars::HowFarLine(0), "You walked 4 % of the rope");
    RunStars::Reached(1.5f);
    EXPECT_EQ(RunStars::HowFarLine(0), "You walked 100 % of the rope");
    RunStars::CrashedOn(2, 4);
    EXPECT_EQ(RunStars::HowFarLine(1), "Crashed on line 2 of 4");
    RunStars::CrashedOn(7, 0);
    EXPECT_EQ(RunStars::HowFarLine(1), "Crashed on line 7") << "endless lines have no last one";
    // Clears both the distance walked and the line crashed on, so each mode falls back to the
    // general text.
    RunStars::RunStarted();
    EXPECT_EQ(RunStars::HowFarLine(0), "So close. Try again!");
    EXPECT_EQ(RunStars::HowFarLine(1), "So close. Try again!");
}

}  // namespace
