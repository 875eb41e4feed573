// End to end through the headless runner: the daily course, started from the main menu's
// DailyButton, judged by the trace and by the preference file the run leaves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::All;
using hl::test::Count;
using hl::test::First;
using hl::test::ReadFile;
using hl::test::RunHighline;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;
using Trace = std::vector<json>;

constexpr const char* kZiplineConfig = HIGHLINE_SOURCE_DIR "/scripts/zipline-remote.json";

struct Played {
    Trace trace;
    json prefs;
    std::string traceText;  // the log lines left out
};

// One daily run played by the autoplay from the store `store`, on `date`.
Played PlayDaily(const std::string& game, const std::string& date, const std::string& store = R"({"version":1})",
                 const std::vector<std::string>& more = {}) {
    TempDir dir;
    dir.Write("prefs.json", store);
    std::vector<std::string> args{"--autoplay", "--daily", "--date", date, "--seed", "1"};
    if (game == "zipline") args.insert(args.end(), {"--remote-config", kZiplineConfig});
    args.insert(args.end(), more.begin(), more.end());
    Played played;
    played.trace = RunTraced(dir, args);
    played.prefs = json::parse(ReadFile(dir.File("prefs.json")));
    // The trace without its log lines, which name the run's own folder.
    for (const json& e : played.trace) {
        if (e["ev"] != "log") played.traceText += e.dump() + "\n";
    }
    return played;
}

// What the day's course shows in a trace: the zipline's hurdles hung for the daily run; the
// slackline's disturbances (each change of the probe's wind and bird flags) as the walker met them.
std::vector<std::string> CourseOf(const Trace& trace) {
    const json daily = First(trace, "daily");
    EXPECT_FALSE(daily.is_null()) << "no daily run started";
    if (daily.is_null()) return {};
    const double start = daily["t"].get<double>();
    std::vector<std::string> course;
    std::string last;
    for (const json& e : trace) {
        if (e["t"].get<double>() < start) continue;
        if (e["ev"] == "spawn") course.push_back(e.dump());
        if (e["ev"] == "state" && e["who"] == "walker") {
            const std::string flags = std::string(e["wind"].get<bool>() ? "wind" : "calm") +
                                      (e["disturbed"].get<bool>() ? "+bird" : "");
            if (flags != last) course.push_back(flags);
            last = flags;
        }
    }
    return course;
}

TEST(DailyCourseTest, TheSameDateGivesTheSameCourseAndAnotherDateAnotherOne) {
    for (const std::string game : {"slackline", "zipline"}) {
        SCOPED_TRACE(game);
        const Played first = PlayDaily(game, "2027-01-04");
        const Played again = PlayDaily(game, "2027-01-04");
        const Played next = PlayDaily(game, "2027-01-05");
        EXPECT_EQ(first.traceText, again.traceText) << "the same day played the same way is the same run";
        const std::vector<std::string> course = CourseOf(first.trace);
        ASSERT_FALSE(course.empty());
        EXPECT_NE(course, CourseOf(next.trace)) << "the next day's course is another";
        EXPECT_EQ(First(first.trace, "daily")["date"], "2027-01-04");
        EXPECT_NE(First(first.trace, "daily")["seed"], First(next.trace, "daily")["seed"]);
    }
}

TEST(DailyCourseTest, ADailyRunSkipsTheTutorialAndLeavesTheOrdinaryProgressAsItWas) {
    const struct {
        const char* game;
        const char* store;  // ordinary progress the daily run must not touch (tutorials still to come)
        const char* hint;   // a tutorial hint that an ordinary first run shows
    } cases[] = {
        {"slackline",
         R"({"version":1,"ints":{"PP":1,"SlackLineLevel":1,"SL_Tutorial":0,"BestSlackLineLevel":1},"floats":{"FastestCrossing":99.5}})",
         "RightTutorial"},
        {"zipline", R"({"version":1,"ints":{"PP":1,"LevelId":1,"Tutorial":1,"BestZiplineScore":3}})", "TutorialLine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const Played played = PlayDaily(c.game, "2027-01-04", c.store);
        EXPECT_EQ(Count(played.trace, "show", "obj", "LevelCompleteScreen"), 1) << "the daily run reached its end";
        EXPECT_EQ(Count(played.trace, "show", "obj", "LeftTutorial") + Count(played.trace, "show", "obj", "RightTutorial"), 0);
        const json before = json::parse(c.store);
        for (const auto& [key, value] : before["ints"].items()) EXPECT_EQ(played.prefs["ints"][key], value) << key;
        if (before.contains("floats")) {
            for (const auto& [key, value] : before["floats"].items()) EXPECT_EQ(played.prefs["floats"][key], value) << key;
        }
        const int level = std::string(c.game) == "zipline" ? 1 : 0;
        EXPECT_EQ(played.prefs["ints"]["DailyAttempts" + std::to_string(level)], 1);
        EXPECT_EQ(played.prefs["ints"]["DailyStreak"], 1);
        EXPECT_EQ(played.prefs["strings"]["DailyDay"], "2027-01-04");
        EXPECT_GT(played.prefs["floats"]["DailyBest" + std::to_string(level)].get<double>(), 0.0);
        // The zipline's tutorial line is never ridden: the first line's hurdles are met instead.
        if (level == 1) {
            EXPECT_EQ(Count(played.trace, "trigger", "tag", "Tutorial"), 0);
        }
    }
}

TEST(DailyCourseTest, TheKeysReachTheDailyButtonAndYesterdaysPlayContinuesTheStreak) {
    TempDir dir;
    dir.Write("prefs.json", R"({"version":1,"ints":{"PP":1,"DailyStreak":4},"strings":{"DailyDay":"2027-01-03"}})");
    const Trace trace = RunTraced(dir, {"--autoplay-keys", "--daily", "--date", "2027-01-04"});
    std::vector<std::string> clicks;
    for (const json& e : All(trace, "click")) clicks.push_back(e["obj"]);
    EXPECT_EQ(clicks, (std::vector<std::string>{"SlackLineButton", "DailyButton"}));
    const json prefs = json::parse(ReadFile(dir.File("prefs.json")));
    EXPECT_EQ(prefs["ints"]["DailyStreak"], 5) << "yesterday's play continues the streak";
}

TEST(DailyCourseTest, ARecordingCarriesItsDaySoThatItsReplayMeetsTheSameCourse) {
    TempDir dir;
    dir.Write("prefs.json", R"({"version":1})");
    RunTraced(dir, {"--autoplay", "--daily", "--date", "2027-01-04", "--record", dir.File("daily.rec")});
    const std::string recording = ReadFile(dir.File("daily.rec"));
    EXPECT_NE(recording.find("\n# date: 2027-01-04\n"), std::string::npos);
    // Replayed on any day, without --date: the same course, every check of the trace matching.
    const auto replay = RunHighline({"--headless", "--script", dir.File("daily.rec"), "--trace", dir.File("replay.jsonl")});
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    const std::string replayed = ReadFile(dir.File("replay.jsonl"));
    EXPECT_NE(replayed.find(R"("ev":"daily","date":"2027-01-04")"), std::string::npos);
}

TEST(DailyCourseTest, ABadDateIsRefusedWithWhatItShouldBe) {
    for (const char* date : {"2027-02-30", "04-01-2027", "2027-1-4", "1969-12-31", "tomorrow"}) {
        SCOPED_TRACE(date);
        const auto result = RunHighline({"--headless", "--fresh", "--frames", "1", "--date", date});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.output.find("--date needs a date YYYY-MM-DD"), std::string::npos) << result.output;
    }
}

}  // namespace
