// End to end through the headless runner: the daily course's ghost kept beside the replays, raced
// again, shared with someone else and refused when it is not fit to race.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::Count;
using hl::test::ReadFile;
using hl::test::RunHighline;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;
using Trace = std::vector<json>;

// Plays whole daily runs in temporary folders and judges them by their traces, exit codes and the
// files they leave. A folder's preference file and replays carry over from one run to the next, so
// the order of runs within a test matters: an earlier run leaves the ghost that a later one races,
// exports or finds altered. Ghosts unfit to race are met on two paths: one named with --ghost must
// stop the program, while one found in the replays folder must only be set aside.
constexpr const char* kZiplineConfig = HIGHLINE_SOURCE_DIR "/scripts/zipline-remote.json";
constexpr const char* kDate = "2027-01-04";

// The fixed date gives each run the same day's course, whatever day the tests run on. Only the
// zipline needs a remote config; any other name runs without one. The extra flags go last.
std::vector<std::string> DailyArgs(const std::string& game, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--autoplay", "--daily", "--date", kDate};
    if (game == "zipline") args.insert(args.end(), {"--remote-config", kZiplineConfig});
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Must match the name the game itself gives the file, for example
// replays/ghost-2027-01-04-zipline.ghost.
std::string GhostPath(const TempDir& dir, const std::string& game) {
    return dir.File("replays/ghost-" + std::string(kDate) + "-" + game + ".ghost");
}

bool Logged(const Trace& trace, const std::string& words) {
    for (const json& e : trace) {
        // The event kind is tested first, so text is read only from log events; other kinds need
        // not have that field.
        if (e["ev"] == "log" && e["text"].get<std::string>().find(words) != std::string::npos) return true;
    }
    return false;
}

TEST(DailyGhostRunTest, TheDaysBestIsKeptSmallBesideTheReplaysAndItsGhostChangesNoGameEvent) {
    for (const std::string game : {"slackline", "zipline"}) {
        SCOPED_TRACE(game);
        TempDir dir;
        dir.Write("prefs.json", R"({"version":1})");
        const Trace first = RunTraced(dir, DailyArgs(game));
        ASSERT_EQ(Count(first, "show", "obj", "LevelCompleteScreen"), 1);
        ASSERT_TRUE(std::filesystem::exists(GhostPath(dir, game))) << "the first attempt is the day's best";
        EXPECT_LT(std::filesystem::file_size(GhostPath(dir, game)), 100u * 1024u) << "a whole run's ghost is small";

        // The second attempt races the first; the same attempt with ghosts off sees the same game.
        const std::string store = ReadFile(dir.File("prefs.json"));
        const Trace withGhost = RunTraced(dir, DailyArgs(game));
        // Both later runs must start from the same preferences, so this one is built from the copy
        // read before the second run, with only the DailyGhost switch changed.
        json off = json::parse(store);
        off["ints"]["DailyGhost"] = 0;
        dir.Write("prefs.json", off.dump());
        const Trace withoutGhost = RunTraced(dir, DailyArgs(game));
        // Equal lengths are required first because the loop indexes both traces with one counter.
        // Whole events are then compared, every field included.
        ASSERT_EQ(withGhost.size(), withoutGhost.size());
        for (std::size_t i = 0; i < withGhost.size(); ++i) ASSERT_EQ(withGhost[i], withoutGhost[i]) << "line " << i;
    }
}

TEST(DailyGhostRunTest, AnExportedGhostRacesOnAFreshStoreAndOneOfAnotherDayOrVersionIsRefused) {
    TempDir mine;
    mine.Write("prefs.json", R"({"version":1})");
    RunTraced(mine, DailyArgs("slackline"));
    const std::string shared = ReadFile(GhostPath(mine, "slackline"));
    ASSERT_FALSE(shared.empty());

    TempDir theirs;
    theirs.Write("prefs.json", R"({"version":1})");
    const std::string file = theirs.Write("from-a-friend.ghost", shared);
    const Trace raced = RunTraced(theirs, DailyArgs("slackline", {"--ghost", file}));
    EXPECT_TRUE(Logged(raced, "races on the next daily run"));
    EXPECT_EQ(Count(raced, "show", "obj", "LevelCompleteScreen"), 1);

    std::string otherVersion = shared;
    const std::size_t at = otherVersion.find("\"game\":\"highline ");
    ASSERT_NE(at, std::string::npos);
    // The 17 characters found are replaced by 18, which puts a 9 before the version: 0.1 would
    // become 90.1. The expected message therefore stops at "highline 9", whatever digits follow.
    otherVersion.replace(at, 17, "\"game\":\"highline 9");
    // Each row changes one thing about the file or the date and names a part of the message
    // expected for it. The first row keeps the good bytes and moves only the date a day on.
    const struct {
        const char* what;
        std::string bytes;
        std::string date;
        const char* says;
    } refused[] = {
        {"another day", shared, "2027-01-05", "it is of the daily course of 2027-01-04, not of today's (2027-01-05)"},
        {"another version", otherVersion, kDate, "it was made by highline 9"},
        {"truncated", shared.substr(0, shared.size() / 2), kDate, "cut short or padded"},
        {"forged", "highline ghost 1\n{\"game\":\"x\"}\nHLPT", kDate, "lacks a field"},
        {"foreign", "\x7f" "ELF\x02\x01\x01", kDate, "it is no ghost file"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const std::string path = theirs.Write("refused.ghost", r.bytes);
        // The exit code and the printed reason are what count here, so a single frame is enough
        // and no trace is read.
        const auto result = RunHighline({"--headless", "--fresh", "--frames", "1", "--date", r.date, "--ghost", path});
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find("the ghost " + path + " is refused: "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(r.says), std::string::npos) << result.output;
    }
    const auto missing = RunHighline({"--headless", "--fresh", "--frames", "1", "--ghost", theirs.File("none.ghost")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("there is no such file"), std::string::npos) << missing.output;
}

TEST(DailyGhostRunTest, ADamagedGhostIsSetAsideWithAWarningAndTheRunGoesOnWithoutIt) {
    TempDir dir;
    dir.Write("prefs.json", R"({"version":1})");
    // No run has yet made the replays folder in this new directory, and the damaged file must be
    // in place before the first one.
    std::filesystem::create_directories(dir.File("replays"));
    // The header's JSON stops before its closing brace and no pose track follows. The date and
    // game in the name must agree with kDate and the run below, or the file would not be met.
    dir.Write("replays/ghost-2027-01-04-slackline.ghost", "highline ghost 1\n{\"game\":\"highline 0.1\"");
    const Trace trace = RunTraced(dir, DailyArgs("slackline"));
    EXPECT_TRUE(Logged(trace, "is damaged (it is cut short before its pose track); set aside as "));
    EXPECT_EQ(Count(trace, "show", "obj", "LevelCompleteScreen"), 1) << "the run went on";
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("replays"))) {
        // Any name containing the marker counts, so the exact name given to the file set aside is
        // left open.
        if (entry.path().filename().string().find(".broken-") != std::string::npos) ++asides;
    }
    EXPECT_EQ(asides, 1);
    EXPECT_TRUE(Logged(trace, "the day's best run is kept in")) << "and its own run became the day's best";

    // A whole file that another version of the game made cannot race either; it is set aside too.
    std::string kept = ReadFile(dir.File("replays/ghost-2027-01-04-slackline.ghost"));
    const std::size_t at = kept.find("\"game\":\"highline ");
    // This also shows that the first run wrote a new ghost under the original name, since the
    // damaged text was moved away.
    ASSERT_NE(at, std::string::npos);
    kept.replace(at, 17, "\"game\":\"highline 9");
    dir.Write("replays/ghost-2027-01-04-slackline.ghost", kept);
    const Trace again = RunTraced(dir, DailyArgs("slackline"));
    EXPECT_TRUE(Logged(again, "cannot race (it was made by highline 9"));
    EXPECT_EQ(Count(again, "show", "obj", "LevelCompleteScreen"), 1);
}

}  // namespace
