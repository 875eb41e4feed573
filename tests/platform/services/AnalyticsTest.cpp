/*
 * Sends design and progression events through the Analytics service and checks the two places they
 * end up: a JSON-lines log file and the in-memory trace. Events sent before Initialize wait in a
 * queue, go out when it is called, and are reported as lost if Shutdown comes first. The service
 * is static and shared by the tests, so the fixture shuts it down on both sides of a test and
 * points its log into a scratch folder. The last tests load remote configuration from files and
 * check which values are accepted, which fall back to the caller's default, and what gets logged.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using nlohmann::json;

// A quarter is exact in binary, so times summed from it print as plain 0.25, 0.5, 0.75 and 1 in
// the expected lines.
constexpr float kDt = 0.25f;

// A line that is not valid JSON makes json::parse throw, which fails the test, so reading is
// itself a check of the format.
std::vector<json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<json> out;
    for (const std::string& line : test::ReadLines(file.string())) out.push_back(json::parse(line));
    return out;
}

// The temporary stream closes at the end of the statement, so the text is on disk when this
// returns.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The service back at its start state, writing to a file of a scratch folder; the trace in memory.
class AnalyticsTest : public ::testing::Test {
protected:
    // Shutdown comes before SetLogFile, the same order a test follows when it starts a second
    // session midway.
    void SetUp() override {
        Analytics::Shutdown();
        Analytics::SetLogFile(log);
    }
    // Runs while the fixture's members still exist, so the service is finished with the log and
    // the trace before the scratch folder and the capture are destroyed.
    void TearDown() override { Analytics::Shutdown(); }

    // The members depend on their order: dir is taken from temp, and log from dir.
    test::TempDir temp;
    std::filesystem::path dir{temp.Path()};
    test::TraceCapture trace;
    // The fixture does not create the "state" folder, so opening the log has to.
    std::filesystem::path log = dir / "state" / "analytics.jsonl";
    test::TestEngine engine;
};

TEST_F(AnalyticsTest, EventsSentBeforeInitialisationWaitAndGoOutInOrderAfterIt) {
    engine.Tick(kDt);
    Analytics::DesignEvent("SlackLine_Btn_click");
    engine.Tick(kDt);
    Analytics::ProgressionEvent(ProgressionStatus::Start, "SlackLine");
    EXPECT_EQ(Analytics::WaitingCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(log));

    engine.Tick(kDt);
    // Called at t = 0.75 in frame 3; both waiting events go out inside this call, which leaves the
    // queue empty.
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_EQ(Analytics::WaitingCount(), 0u);
    engine.Tick(kDt);
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "Zipline", "120", 120);
    Analytics::DesignEvent("Slack Tutorial Comp 1", 2.5f);

    const std::vector<json> lines = ReadJsonLines(log);
    ASSERT_EQ(lines.size(), 4u);
    const std::string session = lines[0]["session"];
    // The id is random, so only its form is checked here, 16 lower-case hex digits, and the
    // expected lines below are built around the actual value.
    EXPECT_EQ(session.size(), 16u);
    EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos);
    for (const json& line : lines) EXPECT_EQ(line["session"], session);
    // Each line carries the game time the event was sent at, not the time it went out.
    EXPECT_EQ(lines[0], json::parse(R"({"t":0.25,"session":")" + session +
                                    R"(","kind":"design","id":"SlackLine_Btn_click"})"));
    EXPECT_EQ(lines[1], json::parse(R"({"t":0.5,"session":")" + session +
                                    R"(","kind":"progression","status":"Start","names":["SlackLine"]})"));
    EXPECT_EQ(
        lines[2],
        json::parse(R"({"t":1,"session":")" + session +
                    R"(","kind":"progression","status":"Fail","names":["Zipline","120"],"score":120})"));
    EXPECT_EQ(lines[3]["value"], 2.5);

    // The trace stamps events with the moment they went out: the two that waited carry frame 3 and
    // t 0.75 here, against 0.25 and 0.5 in the log file.
    const std::vector<json> traced = trace.Events("analytics");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(
        traced[0],
        json::parse(R"({"frame":3,"t":0.75,"ev":"analytics","kind":"design","id":"SlackLine_Btn_click"})"));
    EXPECT_EQ(traced[1],
              json::parse(R"({"frame":3,"t":0.75,"ev":"analytics","kind":"progression","status":"Start",
                                         "names":["SlackLine"]})"));
    EXPECT_EQ(traced[2],
              json::parse(R"({"frame":4,"t":1,"ev":"analytics","kind":"progression","status":"Fail",
                                         "names":["Zipline","120"],"score":120})"));
    EXPECT_EQ(traced[3]["id"], "Slack Tutorial Comp 1");
    EXPECT_EQ(traced[3]["value"], 2.5);
    // The session id is drawn afresh each run, so it must stay out of the trace.
    for (const std::string& line : trace.Lines()) EXPECT_EQ(line.find(session), std::string::npos);
}

// Three rounds: one lost event, two lost events, and one that was discarded. The second warning
// says 2 and not 3, so a shutdown also empties the queue, and the discarded event adds no warning.
TEST_F(AnalyticsTest, EventsThatNeverWentOutAreCountedAtShutdownUnlessTheyWereNobodys) {
    Analytics::DesignEvent("SlackLine_Btn_click");
    Analytics::Shutdown();
    Analytics::DesignEvent("SlackLine_Btn_click");
    Analytics::DesignEvent("Setting_btn_click");
    Analytics::Shutdown();
    Analytics::DesignEvent("Setting_btn_click");
    Analytics::DiscardWaiting();
    Analytics::Shutdown();
    EXPECT_EQ(trace.LogTexts(), (std::vector<std::string>{
                                    "warning: analytics: 1 event was never sent: the service was not initialised",
                                    "warning: analytics: 2 events were never sent: the service was not initialised"}));
}

// Both events are read back from one file, so the second session adds to it instead of truncating
// it, and the differing ids tell the sessions apart.
TEST_F(AnalyticsTest, EachSessionAppendsUnderANewId) {
    Analytics::Initialize();
    Analytics::Initialize();  // a second call changes nothing
    Analytics::DesignEvent("Setting_btn_click");
    Analytics::Shutdown();
    // Shutdown puts the service back at its start state, so the scratch file is named again before
    // the second session begins.
    Analytics::SetLogFile(log);
    Analytics::Initialize();
    Analytics::DesignEvent("Restart_btn_click");

    const std::vector<json> lines = ReadJsonLines(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["id"], "Setting_btn_click");
    EXPECT_EQ(lines[1]["id"], "Restart_btn_click");
    EXPECT_NE(lines[0]["session"], lines[1]["session"]);
}

TEST_F(AnalyticsTest, ALogFileThatCannotBeOpenedIsReportedOnceAndTheGameGoesOn) {
    // A path below a regular file cannot be opened whatever the user's permissions, so the failure
    // is certain even when running as root.
    WriteFile(dir / "plain", "not a folder");
    Analytics::SetLogFile(dir / "plain" / "analytics.jsonl");
    Analytics::Initialize();
    Analytics::DesignEvent("A");
    Analytics::DesignEvent("B");
    // The trace still receives both events, while the failed file gives one log line and not one
    // per event.
    EXPECT_EQ(trace.Events("analytics").size(), 2u);
    EXPECT_EQ(trace.Events("log").size(), 1u);
}

TEST_F(AnalyticsTest, NothingIsWrittenWhenTheLogFileIsDisabled) {
    Analytics::DisableLogFile();
    Analytics::Initialize();
    Analytics::DesignEvent("A");
    EXPECT_TRUE(Analytics::LocalLog().OpenFile().empty());
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(trace.Events("analytics").size(), 1u);
    // A file that was switched off on purpose is no failure, so unlike one that cannot be opened
    // it leaves no log line.
    EXPECT_TRUE(trace.Events("log").empty());
}

TEST_F(AnalyticsTest, TheDefaultFileFollowsXdgStateHome) {
    // The variable points into the scratch folder, so using the default file here does not touch
    // the real state folder of whoever runs the test.
    hl::test::ScopedEnv state("XDG_STATE_HOME", (dir / "xdg").string());
    EXPECT_EQ(AnalyticsLog::DefaultPath(), dir / "xdg" / "highline" / "analytics.jsonl");
    // Replaces the path that SetUp chose, and has to come before Initialize so that the event
    // lands in the default file.
    Analytics::LocalLog().UseDefaultFile();
    Analytics::Initialize();
    Analytics::DesignEvent("A");
    EXPECT_EQ(ReadJsonLines(dir / "xdg" / "highline" / "analytics.jsonl").size(), 1u);

    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    EXPECT_EQ(AnalyticsLog::DefaultPath().filename(), "analytics.jsonl");
    // The home folder differs between machines, so only the fixed part of the fallback path is
    // compared.
    EXPECT_NE(AnalyticsLog::DefaultPath().string().find("/.local/state/highline/"), std::string::npos);
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillGivesReadableLines) {
    Analytics::Initialize();
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump throws on it by default. It has to
    // become U+FFFD, whose UTF-8 bytes are EF BF BD, in the file and in the trace alike.
    Analytics::DesignEvent("bad \xff byte");
    const std::vector<json> lines = ReadJsonLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["id"], "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(trace.Events("analytics").at(0)["id"], "bad \xEF\xBF\xBD byte");
}

// Compares raw text instead of parsed JSON, so key order, escapes and number format count as well:
// four ticks of 0.25 must print as 1, and 0.1f, which widens to about 0.100000001490116, as 0.1.
TEST_F(AnalyticsTest, LinesWriteNumbersAndTextTheWayTheTraceDoes) {
    for (int i = 0; i < 4; ++i) engine.Tick(kDt);
    Analytics::Initialize();
    Analytics::DesignEvent("say \"hi\"\n", 0.1f);  // a float's nearest double, rounded back to 0.1
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "Zipline", "120", 120);

    const std::vector<std::string> lines = test::ReadLines(log);
    ASSERT_EQ(lines.size(), 2u);
    const std::string session = Analytics::LocalLog().SessionId();
    EXPECT_EQ(lines[0], R"({"t":1,"session":")" + session + R"(","kind":"design","id":"say \"hi\"\n","value":0.1})");
    EXPECT_EQ(lines[1], R"({"t":1,"session":")" + session +
                            R"(","kind":"progression","status":"Fail","names":["Zipline","120"],"score":120})");
    ASSERT_EQ(trace.Events("analytics").size(), 2u);
    const std::vector<std::string> traced = trace.Lines();
    // Searched for instead of indexed, as the trace may hold lines of other kinds.
    EXPECT_NE(std::find(traced.begin(), traced.end(),
                        R"({"frame":4,"t":1,"ev":"analytics","kind":"design","id":"say \"hi\"\n","value":0.1})"),
              traced.end());
}

TEST_F(AnalyticsTest, EventsWithoutANameAreRefused) {
    Analytics::Initialize();
    Analytics::DesignEvent("");
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "");
    // Neither event reaches the file; each refusal leaves one log line instead.
    EXPECT_TRUE(test::ReadLines(log.string()).empty());
    EXPECT_EQ(trace.Events("log").size(), 2u);
}

TEST_F(AnalyticsTest, RemoteConfigurationComesFromAGoodFileAndDefaultsOtherwise) {
    WriteFile(dir / "good.json", R"({"Senario":"SlackLine","Count":3,"Empty":""})");
    WriteFile(dir / "broken.json", R"({"Senario":"Zip)");
    WriteFile(dir / "array.json", R"(["Senario"])");
    struct Case {
        std::string name;
        std::filesystem::path file;
        std::string senario;
        std::size_t logLines;
    };
    // The good file is loaded first on purpose: the cases after it expect "Manual", so a load that
    // fails or names no file must also drop the values loaded earlier.
    const std::vector<Case> cases{
        {"good", dir / "good.json", "SlackLine", 1},  // one line for the number under "Count"
        {"no file named", {}, "Manual", 0},
        {"missing", dir / "missing.json", "Manual", 1},
        {"broken", dir / "broken.json", "Manual", 1},
        {"not an object", dir / "array.json", "Manual", 1},
        {"a folder", dir, "Manual", 1},
    };
    std::size_t logs = 0;
    for (const Case& c : cases) {
        (void)Analytics::LoadRemoteConfig(c.file);
        EXPECT_EQ(Analytics::RemoteConfig("Senario", "Manual"), c.senario) << c.name;
        // In the good file "Count" is a number, not a string, so it is reported and the caller's
        // default is returned, as it is where the key is missing.
        EXPECT_EQ(Analytics::RemoteConfig("Count", "7"), "7") << c.name;
        logs += c.logLines;
    }
    // The sum over the cases is 1 + 0 + 1 + 1 + 1 + 1 = 5. It is compared before the good file is
    // loaded again below, which would log its number once more.
    EXPECT_EQ(trace.Events("log").size(), logs);

    ASSERT_TRUE(Analytics::LoadRemoteConfig(dir / "good.json"));
    EXPECT_EQ(Analytics::RemoteConfig("Empty", "x"), "");  // an empty string is a value, not a miss
    EXPECT_EQ(Analytics::RemoteConfig("Unknown", "Manual"), "Manual");
}

TEST_F(AnalyticsTest, RemoteConfigurationTextIsQuotedAndEscapedInLogLines) {
    // A key that tries to forge a second line, and one with a terminal escape.
    WriteFile(dir / "forged.json", "{\"a\\nwarning: forged\": 1, \"\\u001b[31mred\": [], \"Senario\": \"SlackLine\"}");
    // The two odd keys hold a number and an array, so each is skipped with a log line naming it,
    // while the load succeeds and the string value is kept.
    ASSERT_TRUE(Analytics::LoadRemoteConfig(dir / "forged.json"));
    EXPECT_EQ(Analytics::RemoteConfig("Senario", "Manual"), "SlackLine");
    const auto lines = trace.Events("log");
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line["text"].get<std::string>());
    // Sorting makes the indexes below independent of the order in which the keys were visited: an
    // escaped key starts with a backslash, which sorts before the letter a.
    std::sort(texts.begin(), texts.end());
    for (const std::string& text : texts) {
        // The JSON escapes decode to a real newline and a real escape character in the keys, and
        // neither may appear raw in a log line.
        EXPECT_EQ(text.find_first_of("\n\r\x1b"), std::string::npos) << text;
    }
    EXPECT_NE(texts[0].find(R"("\u001b[31mred")"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(R"("a\nwarning: forged")"), std::string::npos) << texts[1];
}

TEST_F(AnalyticsTest, ADeeplyNestedRemoteConfigurationIsRefusedWhole) {
    // The brackets balance, so the text is well-formed JSON and depth is the only ground for
    // refusing it. The string comes before the deep value, so keeping what was read so far would
    // show up below as "SlackLine".
    WriteFile(dir / "deep.json", "{\"Senario\":\"SlackLine\",\"x\":" + std::string(90000, '[') + std::string(90000, ']') + "}");
    EXPECT_FALSE(Analytics::LoadRemoteConfig(dir / "deep.json"));
    EXPECT_EQ(Analytics::RemoteConfig("Senario", "Manual"), "Manual");
    const auto lines = trace.Events("log");
    ASSERT_EQ(lines.size(), 1u);
    const std::string text = lines[0]["text"];
    EXPECT_NE(text.find("nested"), std::string::npos) << text;
    // The file is over 180000 characters long, so the message must not quote its content at
    // length.
    EXPECT_LT(text.size(), 400u);
}

}  // namespace
}  // namespace hl
