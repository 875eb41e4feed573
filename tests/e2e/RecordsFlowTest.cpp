// End to end: the records kept across launches by whole runs of the slackline.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace {

using hl::test::ReadFile;
using hl::test::RunHighline;
using hl::test::TempDir;
using nlohmann::json;

json Play(TempDir& dir, const std::string& prefs, const std::string& hand = "--autoplay") {
    dir.Write("prefs.json", prefs);
    const auto result = RunHighline({"--headless", "--prefs", dir.File("prefs.json"), hand});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return json::parse(ReadFile(dir.File("prefs.json")));
}

TEST(RecordsFlowTest, ACompletedRunStoresTheRecordsItBeatsAndOnlyThose) {
    TempDir dir;
    // Unbeatable records stay as they were.
    json prefs = Play(dir, R"({"version":1,"ints":{"PP":1,"BestSlackLineLevel":50},"floats":{"FastestCrossing":5.0}})");
    EXPECT_EQ(prefs["ints"]["SlackLineLevel"], 1) << "the run was completed";
    EXPECT_EQ(prefs["ints"]["BestSlackLineLevel"], 50);
    EXPECT_EQ(prefs["floats"]["FastestCrossing"], 5.0);

    // A first completion sets both; the crossing takes as long as the rope at its speed (40 s).
    prefs = Play(dir, R"({"version":1,"ints":{"PP":1}})");
    EXPECT_EQ(prefs["ints"]["BestSlackLineLevel"], 1);
    const double crossing = prefs["floats"]["FastestCrossing"];
    EXPECT_GT(crossing, 39.0);
    EXPECT_LT(crossing, 60.0);

    // A fall keeps nothing new.
    const std::string before = R"({"version":1,"ints":{"PP":1,"SL_Tutorial":2,"SlackLineLevel":3,"BestSlackLineLevel":3},"floats":{"FastestCrossing":44.0}})";
    prefs = Play(dir, before, "--autoplay=fail");
    EXPECT_EQ(prefs["ints"]["SlackLineLevel"], 3) << "the walker fell";
    EXPECT_EQ(prefs["ints"]["BestSlackLineLevel"], 3);
    EXPECT_EQ(prefs["floats"]["FastestCrossing"], 44.0);
}

}  // namespace
