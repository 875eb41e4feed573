/*
 * Drives the whole program from the outside: RunHighline gets a command line, and the checks read
 * the exit code, the output and the files left behind. Exit code 0 stands for a finished run, 2
 * for input refused at the start, and 1 for a store that could not be saved at exit. Runs whose
 * trace matters write it into a TempDir and read it back, raw for byte comparisons or parsed for
 * checks on single events. Conditions from outside, such as environment variables, pipes and a
 * file size limit, are held by guard objects that must exist before the run starts and last until
 * it has returned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Fifo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/ScopedEnv.h"

namespace hl {
namespace {

using test::ReadFile;
using test::ReadTrace;
using test::RunHighline;
using test::TempDir;

TEST(RunnerTest, TheSameSeedAndScriptGiveTheSameTraceByteForByte) {
    TempDir dir;
    // The last command comes at 1 second, so the whole script falls inside the 3 second run and
    // can affect both traces.
    const std::string script = dir.Write("in.script", "0.5 press 100 200\n0.6 move 300 200\n0.7 release\n1 key space\n");
    auto run = [&](const std::string& traceName) {
        // The two runs differ only in the name of the trace file, so anything that writes that
        // name into the trace would break the comparison.
        const auto result = RunHighline({"--headless", "--fresh", "--seconds", "3", "--seed", "42", "--script", script,
                                         "--trace", dir.File(traceName)});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadFile(dir.File(traceName));
    };
    const std::string first = run("a.jsonl");
    const std::string second = run("b.jsonl");
    // Two empty traces would also compare equal, so the first must be shown to hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(RunnerTest, TheTraceStartsWithTheFirstSceneAndEveryLineCarriesFrameTimeAndEvent) {
    TempDir dir;
    const auto result = RunHighline({"--headless", "--fresh", "--frames", "10", "--trace", dir.File("t.jsonl")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto lines = ReadTrace(dir.File("t.jsonl"));
    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["ev"], "scene");
    EXPECT_EQ(lines.front()["index"], 0);
    for (const auto& line : lines) {
        EXPECT_TRUE(line.contains("frame") && line.contains("t") && line.contains("ev")) << line.dump();
    }
}

TEST(RunnerTest, AMalformedScriptStopsTheRunBeforeItStartsNamingTheLine) {
    TempDir dir;
    const std::string script = dir.Write("bad.script", "# fine\n0.5 press 1 2\n0.7 jump 3\n");
    const auto result = RunHighline({"--headless", "--fresh", "--frames", "5", "--script", script, "--trace", dir.File("t.jsonl")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("line 3"), std::string::npos) << result.output;
    EXPECT_TRUE(ReadFile(dir.File("t.jsonl")).empty());  // nothing ran
}

TEST(RunnerTest, BadOptionsAreRefusedWithAMessage) {
    // Each inner list is a full command line. --bogus is unknown, while --seed, --antialiasing,
    // --frame-times and --raster-threads also appear alone, with their value missing. Only the
    // scene case adds --headless and --fresh; the others must be refused without them.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "-3"}, {"--dt", "0"}, {"--screen", "10by20"}, {"--bogus"}, {"--seed"}, {"--scene", "99", "--headless", "--fresh"},
        {"--autoplay=sideways"}, {"--antialiasing", "fxaa"}, {"--antialiasing"}, {"--render-scale", "0.1"},
        {"--render-scale", "2"}, {"--frame-times"}, {"--raster-threads", "9"}, {"--raster-threads", "-1"},
        {"--raster-threads", "two"}, {"--raster-threads"}};
    for (const auto& args : cases) {
        const auto result = RunHighline(args);
        EXPECT_EQ(result.exitCode, 2) << args.front();
        EXPECT_NE(result.output.find("highline:"), std::string::npos) << result.output;
    }
}

TEST(RunnerTest, AnAutoplayRunWithoutALengthEndsThreeSecondsAfterItsEndScreenAndRepeatsByteForByte) {
    TempDir dir;
    auto run = [&](const std::string& traceName) {
        // Neither --seconds nor --frames is given, so the run has to find its own end.
        const auto result = RunHighline({"--headless", "--fresh", "--autoplay", "--trace", dir.File(traceName)});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadFile(dir.File(traceName));
    };
    const std::string first = run("a.jsonl");
    EXPECT_EQ(first, run("b.jsonl"));
    const auto lines = ReadTrace(dir.File("a.jsonl"));
    // A time below zero marks that no end screen was seen; the assertion after the loop then stops
    // the test before the time is used.
    double shown = -1.0;
    for (const auto& line : lines) {
        if (line["ev"] == "show" && line["obj"] == "LevelCompleteScreen") shown = line["t"].get<double>();
    }
    ASSERT_GT(shown, 0.0) << "the level was completed";
    // The last trace event stands for the end of the run. If the screen shows at 40.0, that event
    // must lie between 42.9 and 43.1.
    EXPECT_NEAR(lines.back()["t"].get<double>(), shown + 3.0, 0.1) << "and the run ended soon after";
}

TEST(RunnerTest, NumbersOutsideTheirRangeAreRefusedBeforeAnythingRuns) {
    // Fifty nines overflow a 64-bit integer but are still a finite double near 1e50, so --frames
    // and --seconds meet the same text as two different kinds of bad number.
    const std::string fiftyDigits(50, '9');
    struct Case {
        std::vector<std::string> args;
        const char* message;  // what the refusal names
    };
    // The upper limit is 365 days of 86400 seconds, which is 31536000, so 31536001 is one too
    // many. The frame cases break the limit through frames times step: 31536001 frames of 1 second
    // are one second over, and 400000000000 frames make 40000000 seconds even at a step of 1e-4.
    // Their message therefore speaks of a year instead of a flag.
    const Case cases[] = {
        {{"--seconds", "1e18"}, "--seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seconds", fiftyDigits}, "--seconds"},
        {{"--seconds", "31536001"}, "--seconds"},
        {{"--dt", "1e-30", "--seconds", "2"}, "--dt"},
        {{"--dt", "1e-50"}, "--dt"},
        {{"--dt", "0.00009"}, "--dt"},
        {{"--dt", "1.5"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--frames", fiftyDigits}, "--frames"},
        {{"--frames", "400000000000"}, "year"},
        {{"--dt", "1", "--frames", "31536001"}, "year"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--fresh", "--trace", dir.File("t.jsonl")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = RunHighline(args);
        // args[1] is the value under test, so each case needs at least a flag and a value.
        EXPECT_EQ(result.exitCode, 2) << c.args[1] << ": " << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_TRUE(ReadFile(dir.File("t.jsonl")).empty()) << c.args[1];
    }
}

TEST(RunnerTest, NumbersAtTheEndsOfTheirRangesRun) {
    // The limits themselves are accepted: a step of 1e-4 or 1, and a length of 31536000. The test
    // above refuses their near neighbours 0.00009, 1.5 and 31536001. Small frame counts or a large
    // step keep these runs to two or three frames.
    const std::vector<std::vector<std::string>> cases = {
        {"--dt", "1e-4", "--frames", "3"},
        {"--dt", "1", "--seconds", "3"},
        {"--seconds", "31536000", "--frames", "2"},  // --frames decides the length
    };
    for (const auto& args : cases) {
        std::vector<std::string> all = {"--headless", "--fresh"};
        all.insert(all.end(), args.begin(), args.end());
        const auto result = RunHighline(all);
        EXPECT_EQ(result.exitCode, 0) << args[1] << ": " << result.output;
    }
}

TEST(RunnerTest, WarningsReachStandardErrorWithoutATrace) {
    TempDir dir;
    // The brace is not closed and the word is not quoted, so this cannot be parsed as JSON.
    const std::string prefs = dir.Write("prefs.json", "{ damaged");
    const std::string script = dir.Write("click.script", "0.1 click NoSuchButton\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* warning;
    };
    // The first case names its own store with --prefs and the others pass --fresh, which is why
    // --fresh is not among the shared arguments below.
    const Case cases[] = {
        {"damaged preference file", {"--prefs", prefs}, "could not be read"},
        {"click on nothing", {"--fresh", "--script", script}, "no active UI object named \"NoSuchButton\""},
        {"missing remote configuration", {"--fresh", "--remote-config", dir.File("none.json")}, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--seconds", "0.5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = RunHighline(args);
        // A warning does not fail the run: the damaged store, the missed click and the absent
        // configuration all still end with 0.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("warning: "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.warning), std::string::npos) << result.output;
    }
    // A quiet run stays quiet.
    const auto quiet = RunHighline({"--headless", "--fresh", "--seconds", "0.5"});
    EXPECT_EQ(quiet.exitCode, 0);
    // Compared with the exact empty string, so a single extra line printed by an ordinary run
    // fails here.
    EXPECT_EQ(quiet.output, "");
}

TEST(RunnerTest, AScriptThatIsAPipeIsRefusedWithoutWaiting) {
    TempDir dir;
    // Opening a pipe for reading normally blocks until some process opens it for writing, and
    // nobody does here. The guard must come first so that the pipe is there when the run looks at
    // the path.
    test::FifoGuard fifo(dir.File("script.fifo"));
    const auto result = RunHighline({"--headless", "--fresh", "--frames", "1", "--script", fifo.Path().string()});
    // Checked apart from the exit code, since a run that waited and was then let go could still
    // end with 2.
    EXPECT_FALSE(fifo.HadToUnblock()) << "the runner waited for a writer on the pipe";
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("not a regular file"), std::string::npos) << result.output;
}

TEST(RunnerTest, HelpDocumentsTheFlagsAndTheScript) {
    const auto result = RunHighline({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // Besides the flags, the help must give the limits 1e-4 and 31536000 that the range tests rely
    // on. A change to either limit has to be made in both places.
    for (const char* word : {"--headless", "--seconds", "--frames", "--dt", "--seed", "--prefs", "--fresh", "--remote-config",
                             "--script", "--trace", "--screen", "--development", "--scene", "--screenshot", "click NAME",
                             "keyup", "--autoplay", "--autoplay=fail", "1e-4", "31536000"}) {
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
    }
}

TEST(RunnerTest, AHeadlessRunLoadsNoWindowOrSoundLibrary) {
    // The dynamic linker names every library it loads; SDL2 and SDL2_mixer (and what they pull in)
    // are for windows only, and loading them was most of a headless start.
    const test::ScopedEnv linkerReport("LD_DEBUG", "libs");
    const auto result = RunHighline({"--headless", "--fresh", "--frames", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Proves that the report was captured. Without it, an empty output would pass the absence
    // checks below.
    ASSERT_NE(result.output.find("libstdc++"), std::string::npos) << "the linker's report is missing:\n" << result.output;
    for (const char* library : {"libSDL2", "libpulse", "libasound", "libX11", "libwayland"}) {
        // A bare prefix is searched for, so versioned file names and libSDL2_mixer are caught as
        // well.
        EXPECT_EQ(result.output.find(library), std::string::npos) << library << " was loaded";
    }
}

// --- the files a run writes ---

TEST(RunnerTest, EveryOutputPathRefusesAPipeAtOnceAndLeavesIt) {
    // A pipe with no reader would hold an ordinary open up for ever (the guard lets it go on after
    // five seconds, so that a run that waited shows as a failure, not a hang).
    for (const char* flag : {"--trace", "--analytics-log", "--frame-times", "--record"}) {
        SCOPED_TRACE(flag);
        TempDir dir;
        // The run is the writing side this time, and opening a pipe for writing blocks until a
        // reader comes.
        test::FifoGuard fifo(dir.File("out.fifo"), std::chrono::seconds(5), test::FifoGuard::Side::Writer);
        const auto result = RunHighline({"--headless", "--fresh", "--frames", "3", flag, fifo.Path().string()});
        EXPECT_FALSE(fifo.HadToUnblock()) << "the run waited for a reader on the pipe";
        EXPECT_EQ(result.exitCode, 2) << result.output;
        // The message must name both the flag and the path, for the same refusal is expected of
        // all four flags.
        EXPECT_NE(result.output.find(std::string(flag) + " " + fifo.Path().string() + " is not a regular file"),
                  std::string::npos)
            << result.output;
        // symlink_status looks at the entry itself, so a pipe replaced by a regular file would
        // show up here.
        EXPECT_EQ(std::filesystem::symlink_status(fifo.Path()).type(), std::filesystem::file_type::fifo);
    }
}

TEST(RunnerTest, ThePlayersOwnEventLogAsAPipeIsWarnedAboutAndTheRunGoesOn) {
    TempDir dir;
    // With neither --fresh nor --prefs the run falls back on its default places, so both variables
    // are pointed into the temporary folder to keep the real user's files out of the test.
    const test::ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    const test::ScopedEnv state("XDG_STATE_HOME", dir.File("state"));
    // The pipe can only be made in a folder that exists, so this has to come before the guard.
    std::filesystem::create_directories(dir.File("state/highline"));
    test::FifoGuard fifo(dir.File("state/highline/analytics.jsonl"), std::chrono::seconds(5), test::FifoGuard::Side::Writer);
    const auto result = RunHighline({"--headless", "--frames", "3"});
    EXPECT_FALSE(fifo.HadToUnblock()) << "the start waited for a reader on the event log";
    // Unlike a path given with a flag, the default event log is not worth refusing the run for: it
    // ends with 0 and a warning.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("analytics: cannot open " + fifo.Path().string() + " (not a regular file)"),
              std::string::npos)
        << result.output;
}

TEST(RunnerTest, PrefsOnAFolderADeviceOrAPipeExits2AndLeavesItAsItWas) {
    enum class Kind { Folder, LinkToDevice, Pipe };
    for (const Kind kind : {Kind::Folder, Kind::LinkToDevice, Kind::Pipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TempDir dir;
        const std::string store = dir.File("prefs.json");
        // Only the pipe case needs a guard, but it must outlive the branch that makes it and stay
        // through the run and the checks.
        std::optional<test::FifoGuard> fifo;
        if (kind == Kind::Folder) {
            std::filesystem::create_directories(store);
            // A file inside the folder gives the later check something that would be lost if the
            // folder were emptied or replaced.
            dir.Write("prefs.json/mine.txt", "mine");
        } else if (kind == Kind::LinkToDevice) {
            std::filesystem::create_symlink("/dev/null", store);
        } else {
            fifo.emplace(store);
        }
        const auto result = RunHighline({"--headless", "--prefs", store, "--frames", "3"});
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find("--prefs " + store + " is not a regular file"), std::string::npos) << result.output;
        std::vector<std::string> names;
        // The listing does not go down into folders, so mine.txt is not counted and all three
        // kinds leave the single name prefs.json. A backup or temporary file beside it would add a
        // second name.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"prefs.json"}) << "nothing was set aside or written beside it";
        if (kind == Kind::Folder) {
            EXPECT_EQ(ReadFile(dir.File("prefs.json/mine.txt")), "mine");
        }
        if (kind == Kind::LinkToDevice) {
            // Following the link would report the device behind it; symlink_status tells whether
            // the link itself is still there.
            EXPECT_EQ(std::filesystem::symlink_status(store).type(), std::filesystem::file_type::symlink);
        }
        if (kind == Kind::Pipe) {
            EXPECT_EQ(std::filesystem::symlink_status(store).type(), std::filesystem::file_type::fifo);
        }
    }
}

TEST(RunnerTest, TheStoreIsNeverAnOutputAndTwoOutputsNeverOneFile) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    TempDir dir;
    const std::string store = dir.File("prefs.json");
    const std::string text = R"({"version":1,"ints":{"Coins":12,"PP":1}})";
    // The second case spells the store's path with an extra ./, so comparing the paths as plain
    // text would miss that both name one file. The third has two outputs clash with each other
    // while the store is left out of it.
    const Case cases[] = {
        {{"--prefs", store, "--record", store}, "--record " + store + " is the preference store"},
        {{"--prefs", store, "--trace", dir.File("./prefs.json")}, "--trace " + dir.File("./prefs.json") + " is the preference store"},
        {{"--prefs", store, "--trace", dir.File("t.jsonl"), "--record", dir.File("t.jsonl")},
         "--trace and --record name the same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Written anew for each case, so that a store damaged by one case cannot make the next one
        // fail.
        dir.Write("prefs.json", text);
        std::vector<std::string> args = {"--headless", "--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = RunHighline(args);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output;
        EXPECT_EQ(ReadFile(store), text) << "the store was written over";
    }
}

TEST(RunnerTest, HelpListsTheExitCodes) {
    const auto result = RunHighline({"--help"});
    // The digits are searched for with the two spaces on either side, because a bare 0 or 1 would
    // also be found inside other numbers in the help.
    for (const char* line : {"exit codes:", "  0  ", "  1  ", "  2  ", "  3  ", "  4  a replay did not compare every check"}) {
        EXPECT_NE(result.output.find(line), std::string::npos) << line;
    }
}

TEST(RunnerTest, AStoreThatCannotBeSavedAtExitMakesTheRunFail) {
    TempDir dir;
    const std::string store = dir.Write("prefs.json", R"({"version":1,"ints":{"PP":1}})");
    // Declared outside the block so that the limit is lifted before the result is checked and the
    // store is read.
    test::RunResult result;
    {
        // As a disk that is full: the store's save (the gameplay scene writes its score) cannot grow the file.
        const test::FileSizeLimit full(16);
        result = RunHighline({"--headless", "--scene", "2", "--prefs", store, "--frames", "3"});
    }
    // The code is 1 and not 2, since the options were fine and the failure came only at the end.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("preferences could not be saved to " + store + " at exit"), std::string::npos)
        << result.output;
    // A save that cut the file short before writing would leave a damaged store here instead of
    // the old text.
    EXPECT_EQ(ReadFile(store), R"({"version":1,"ints":{"PP":1}})") << "the old store stays whole";
}

TEST(RunnerTest, AStartPastTheSplashSceneSaysNothingOfTheEventsItNeverSent) {
    // The splash begins the analytics session; a developer's start at the gameplay scene never
    // does, and a played run there is not a loss to warn about.
    TempDir dir;
    // Keeps the run's state files inside the temporary folder, away from those of the user who
    // runs the tests.
    const test::ScopedEnv state("XDG_STATE_HOME", dir.Path());
    const std::string store = dir.Write("prefs.json", R"({"version":1,"ints":{"PP":1,"SL_Tutorial":2}})");
    // Without a length the autoplay goes on past its end screen, so the warning would have had its
    // chance to appear by the exit.
    const auto result = RunHighline({"--headless", "--scene", "2", "--prefs", store, "--autoplay"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("never sent"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace hl
