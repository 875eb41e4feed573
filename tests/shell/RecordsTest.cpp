// The records: kept when beaten, and what the menu and the end screens say about them.
#include "shell/flow/Records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "tests/support/TestEngine.h"

namespace {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::PlayerPrefs::OpenInMemory();
        Records::RunStarted();
    }
    void TearDown() override { hl::PlayerPrefs::OpenInMemory(); }
    // A slackline crossing of `seconds` of game time, ending in completion.
    void Cross(float seconds) {
        Records::RunStarted();
        Records::CrossingStarted();
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) engine.Tick(0.02f);
        Records::CrossingEnded();
        GameData::SlackLineLevel(GameData::SlackLineLevel() + 1);  // as the slackline's completion does
        Records::RunEnded(true);
    }
    hl::test::TestEngine engine;
};

TEST_F(RecordsTest, TheZiplineScoreIsKeptOnlyWhenBeatenWhetherTheRunEndsOrFails) {
    const struct {
        int score;
        bool completed;
        int best;
        bool news;
    } runs[] = {{120, false, 120, true}, {80, true, 120, false}, {120, false, 120, false}, {121, true, 121, true}, {0, false, 121, false}};
    GameData::LevelId(1);
    EXPECT_EQ(Records::MenuLine(1), "") << "nothing to say before a record";
    for (const auto& run : runs) {
        SCOPED_TRACE(run.score);
        Records::RunStarted();
        GameData::Score(run.score);
        Records::RunEnded(run.completed);
        EXPECT_EQ(Records::BestZiplineScore(), run.best);
        EXPECT_EQ(Records::NewBestScore(), run.news);
        EXPECT_EQ(Records::NewsLine(1), run.news ? "New best!" : "");
    }
    EXPECT_EQ(Records::MenuLine(1), "Best score 121");
    EXPECT_EQ(Records::ResultLine(1), "Best score 121");
}

TEST_F(RecordsTest, TheFastestCrossingAndTheBestLevelAreKeptWhenBeaten) {
    Cross(40.0f);
    EXPECT_NEAR(Records::FastestCrossing(), 40.0f, 0.01f);
    EXPECT_EQ(Records::BestSlackLineLevel(), 1);
    EXPECT_TRUE(Records::NewFastestCrossing() && Records::NewBestLevel());
    EXPECT_EQ(Records::NewsLine(0), "New best! Level 1, fastest yet");

    Cross(45.0f);  // slower: the time stays, the level goes up
    EXPECT_NEAR(Records::FastestCrossing(), 40.0f, 0.01f);
    EXPECT_NEAR(Records::LastCrossing(), 45.0f, 0.01f);
    EXPECT_FALSE(Records::NewFastestCrossing());
    EXPECT_EQ(Records::NewsLine(0), "New best! Level 2");
    EXPECT_EQ(Records::ResultLine(0), "Crossed in 45.0 s - best 40.0 s");

    GameData::SlackLineLevel(0);  // a store that lost its progress keeps its best level
    Cross(38.5f);
    EXPECT_NEAR(Records::FastestCrossing(), 38.5f, 0.01f);
    EXPECT_EQ(Records::BestSlackLineLevel(), 2);
    EXPECT_EQ(Records::NewsLine(0), "New best! Fastest crossing yet");
    EXPECT_EQ(Records::MenuLine(0), "Best level 2 - fastest crossing 38.5 s");
}

TEST_F(RecordsTest, AFallOrAnEndWithoutACrossingKeepsNothing) {
    Records::CrossingStarted();
    engine.Tick(0.5f);
    GameData::SlackLineLevel(5);
    Records::RunEnded(false);  // fell off: no crossing, no level
    EXPECT_EQ(Records::FastestCrossing(), 0.0f);
    EXPECT_EQ(Records::BestSlackLineLevel(), 0);
    EXPECT_EQ(Records::ResultLine(0), "");

    // Completed without setting off (a developer's key): the level counts, no time does.
    Records::RunStarted();
    Records::RunEnded(true);
    EXPECT_EQ(Records::FastestCrossing(), 0.0f);
    EXPECT_EQ(Records::BestSlackLineLevel(), 5);
    EXPECT_EQ(Records::MenuLine(0), "Best level 5");
    EXPECT_FALSE(hl::PlayerPrefs::HasKey("FastestCrossing"));
}

}  // namespace
