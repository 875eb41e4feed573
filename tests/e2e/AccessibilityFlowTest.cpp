// End to end: the accessibility settings chosen on their screen, and the slower game they give.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::AcceptedStore;
using hl::test::All;
using hl::test::First;
using hl::test::ReadFile;
using hl::test::RunHighline;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;

std::vector<json> RunScene2(TempDir& dir, double seconds, const std::string& script, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--scene", "2", "--seconds", std::to_string(seconds)});
    return RunTraced(dir, extra, script);
}

TEST(AccessibilityFlowTest, EachToggleOnTheScreenStoresItsSettingAndTheSlowerGameRunsAtThreeQuarters) {
    TempDir dir;
    dir.Write("prefs.json", AcceptedStore());
    const auto trace = RunScene2(dir, 6.0,
                           "0.5 click SettingsButton\n"
                           "1.0 click AccessibilityButton\n"
                           "1.5 click ReducedMotionButton\n"
                           "1.7 click LargeTextButton\n"
                           "1.9 click HighContrastButton\n"
                           "2.1 click CaptionsButton\n"
                           "2.3 click SlowGameButton\n"
                           "2.6 click AccessibilityBackButton\n"
                           "3.0 click SettingsBackButton\n"
                           "5.0 click PlayButton\n");
    const json prefs = json::parse(ReadFile(dir.File("prefs.json")));
    for (const char* key : {"ReducedMotion", "LargeText", "HighContrastHints", "Captions", "SlowGame"}) {
        EXPECT_EQ(prefs["ints"][key], 1) << key;
    }
    // From the slower game's click on, a second of the runner is three quarters of game time.
    const json slow = First(trace, "click", "obj", "SlowGameButton");
    const json play = First(trace, "click", "obj", "PlayButton");
    ASSERT_FALSE(slow.is_null());
    ASSERT_FALSE(play.is_null());
    const double frames = play["frame"].get<double>() - slow["frame"].get<double>();
    const double gameTime = play["t"].get<double>() - slow["t"].get<double>();
    EXPECT_NEAR(gameTime / (frames / 60.0), 0.75, 0.01);
    EXPECT_FALSE(First(trace, "show", "obj", "AccessibilityScreen").is_null());
    EXPECT_FALSE(First(trace, "hide", "obj", "AccessibilityScreen").is_null());
}

TEST(AccessibilityFlowTest, TheSlowerGameOutlastsAPauseAndARecordingCarriesItIntoItsReplay) {
    TempDir dir;
    dir.Write("prefs.json", AcceptedStore(R"("SlowGame":1)"));
    const auto trace = RunScene2(dir, 6.0, "0.5 click PlayButton\n1.0 click PauseButton\n2.0 click ResumeButton\n5.0 click PauseButton\n",
                           {"--record", dir.File("slow.rec")});
    // Between the resume and the next pause, three seconds of the runner are 2.25 s of game time.
    const std::vector<json> pauses = All(trace, "pause");
    const std::vector<json> resumes = All(trace, "resume");
    ASSERT_EQ(pauses.size(), 2u);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_NEAR(pauses[1]["t"].get<double>() - resumes[0]["t"].get<double>(), 2.25, 0.02);

    // The replay starts from the recorded store, slower game included, and plays the same.
    const std::string original = ReadFile(dir.File("trace.jsonl"));
    const auto replay = RunHighline({"--headless", "--script", dir.File("slow.rec"), "--trace", dir.File("replay.jsonl")});
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(ReadFile(dir.File("replay.jsonl")), original);
}

}  // namespace
