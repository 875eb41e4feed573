// End to end: the gameplay menu's demonstration after half a minute untouched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::All;
using hl::test::ReadFile;
using hl::test::RunHighline;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;

// The gameplay scene itself sets the zipline's Score to 0 as it starts; a store that holds it already
// is not written at all unless the demo leaves something behind.
constexpr const char* kStore = R"({"version":1,"ints":{"PP":1,"Coins":7,"Score":0},"floats":{"Sound":1.0}})";

// Puts `store` in place as prefs.json before the launch, so the tests can compare the file
// afterwards with the exact text they passed in. The fixed options go ahead of `extra`, and the
// trace also stays in the folder as trace.jsonl.
std::vector<json> RunMenu(TempDir& dir, double seconds, const std::string& script = "", std::vector<std::string> extra = {},
                          const std::string& store = kStore) {
    dir.Write("prefs.json", store);
    extra.insert(extra.begin(), {"--attract", "--scene", "2", "--seconds", std::to_string(seconds)});
    return RunTraced(dir, extra, script);
}

std::vector<json> Demos(const std::vector<json>& trace) { return All(trace, "demo"); }

TEST(AttractModeTest, HalfAMinuteUntouchedPlaysADemoThatEndsOnItsOwnAndLeavesTheStoreAsItWas) {
    TempDir dir;
    const auto trace = RunMenu(dir, 90.0);
    const auto demos = Demos(trace);
    // Exactly one start and one end: no second demonstration may begin within the 90 s, or a third
    // event would show up here.
    ASSERT_EQ(demos.size(), 2u);
    EXPECT_EQ(demos[0]["phase"], "start");
    EXPECT_NEAR(demos[0]["t"].get<double>(), 30.0, 0.05);
    EXPECT_EQ(demos[1]["phase"], "end");
    EXPECT_EQ(demos[1]["cause"], "over");

    bool completed = false, reloaded = false;
    for (const json& e : trace) {
        const int frame = e["frame"];
        // Both boundary frames count as part of the demo, so an analytics event sent on the very
        // frame it starts or ends fails too.
        const bool during = frame >= demos[0]["frame"].get<int>() && frame <= demos[1]["frame"].get<int>();
        if (during) {
            EXPECT_NE(e["ev"], "analytics") << "a demonstration reports nothing: " << e.dump();
        }
        if (e["ev"] == "show" && e["obj"] == "LevelCompleteScreen") completed = true;
        if (e["ev"] == "scene" && frame == demos[1]["frame"].get<int>()) reloaded = true;
    }
    EXPECT_TRUE(completed) << "the demo's hand plays the run to its end";
    EXPECT_TRUE(reloaded) << "the menu comes back";
    // The run completed, and yet nothing of it stayed: no level, no tutorial count, no records.
    EXPECT_EQ(ReadFile(dir.File("prefs.json")), kStore);
}

TEST(AttractModeTest, AZiplineDemoLeavesTheScoreTheTutorialAndTheRecordsAsTheyWere) {
    TempDir dir;
    const std::string store = R"({"version":1,"ints":{"PP":1,"LevelId":1,"Score":0,"Tutorial":1}})";
    const auto demos = Demos(RunMenu(dir, 80.0, "", {}, store));
    // The end of this demo is not asked for, hence the lower bound: what counts is that one began
    // and that the store still matches byte for byte.
    ASSERT_GE(demos.size(), 1u);
    EXPECT_EQ(demos[0]["phase"], "start");
    EXPECT_EQ(ReadFile(dir.File("prefs.json")), store);
}

TEST(AttractModeTest, AnyInputEndsTheDemoAtOnceAndKeepsTheMenuFromStartingOne) {
    const struct {
        const char* what;
        const char* input;
    } cases[] = {{"a key", "40 key space\n"}, {"the mouse", "40 hover 300 300\n"}, {"a finger", "40 press 500 500 3\n"},
                 {"the pad's stick", "40 stick 0.5 0\n"}, {"the focus", "40 focus lost\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Input at 20 s restarts the idle count: the demo starts at 50 s, and the input at 60 s ends it.
        std::string script = std::string(c.input);
        // Each input starts with the two characters "40", a placeholder time that is swapped
        // twice. "40 key space" becomes "20 key space" followed by "60 key space"; a new case
        // needs a two-digit time as well.
        script.replace(0, 2, "20");
        script += std::string(c.input).replace(0, 2, "60");
        const auto demos = Demos(RunMenu(dir, 70.0, script));
        // The run stops 10 s after the second input, too soon for another 30 s of idling, so one
        // start and one end are all there can be.
        ASSERT_EQ(demos.size(), 2u);
        EXPECT_NEAR(demos[0]["t"].get<double>(), 50.0, 0.05);
        EXPECT_EQ(demos[1]["cause"], "input");
        EXPECT_NEAR(demos[1]["t"].get<double>(), 60.0, 0.05);
        EXPECT_EQ(ReadFile(dir.File("prefs.json")), kStore);
    }
}

TEST(AttractModeTest, ARecordingWithADemoReplaysTheSameTraceTheDemosHandLeftOut) {
    TempDir dir;
    RunMenu(dir, 40.0, "", {"--record", dir.File("demo.rec")});
    const std::string original = ReadFile(dir.File("trace.jsonl"));
    const std::string recording = ReadFile(dir.File("demo.rec"));
    // The replay below is launched without --attract, --scene or --seconds, so the recording has
    // to carry what the run needs to come out the same.
    EXPECT_NE(recording.find("# attract: 1"), std::string::npos);
    // With a space on either side the search matches the action word of an input line, as in "40
    // press 500 500 3".
    EXPECT_EQ(recording.find(" press "), std::string::npos) << "the demo's finger is not in the recording";
    const auto replay = RunHighline({"--headless", "--script", dir.File("demo.rec"), "--trace", dir.File("replay.jsonl")});
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(ReadFile(dir.File("replay.jsonl")), original);
}

}  // namespace
