#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace hl {
namespace {

using test::ReadFile;
using test::ReadTrace;
using test::RunHighline;
using test::TempDir;

TEST(RunnerTest, TheSameSeedAndScriptGiveTheSameTraceByteForByte) {
    TempDir dir;
    const std::string script = dir.Write("in.script", "0.5 press 100 200\n0.6 move 300 200\n0.7 release\n1 key space\n");
    auto run = [&](const std::string& traceName) {
        const auto result = RunHighline({"--headless", "--fresh", "--seconds", "3", "--seed", "42", "--script", script,
                                         "--trace", dir.File(traceName)});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadFile(dir.File(traceName));
    };
    const std::string first = run("a.jsonl");
    const std::string second = run("b.jsonl");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(RunnerTest, TheTraceStartsWithTheFirstSceneAndEveryLineCarriesFrameTimeAndEvent) {
    TempDir dir;
    const auto result = RunHighline({"--headless", "--fresh", "--frames", "10", "--trace", dir.File("t.jsonl")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto lines = ReadTrace(dir.File("t.jsonl"));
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
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "-3"}, {"--dt", "0"}, {"--screen", "10by20"}, {"--bogus"}, {"--seed"}, {"--scene", "99", "--headless", "--fresh"},
        {"--autoplay=sideways"}};
    for (const auto& args : cases) {
        const auto result = RunHighline(args);
        EXPECT_EQ(result.exitCode, 2) << args.front();
        EXPECT_NE(result.output.find("highline:"), std::string::npos) << result.output;
    }
}

TEST(RunnerTest, AnAutoplayRunWithoutALengthEndsThreeSecondsAfterItsEndScreenAndRepeatsByteForByte) {
    TempDir dir;
    auto run = [&](const std::string& traceName) {
        const auto result = RunHighline({"--headless", "--fresh", "--autoplay", "--trace", dir.File(traceName)});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadFile(dir.File(traceName));
    };
    const std::string first = run("a.jsonl");
    EXPECT_EQ(first, run("b.jsonl"));
    const auto lines = ReadTrace(dir.File("a.jsonl"));
    double shown = -1.0;
    for (const auto& line : lines) {
        if (line["ev"] == "show" && line["obj"] == "LevelCompleteScreen") shown = line["t"].get<double>();
    }
    ASSERT_GT(shown, 0.0) << "the level was completed";
    EXPECT_NEAR(lines.back()["t"].get<double>(), shown + 3.0, 0.1) << "and the run ended soon after";
}

TEST(RunnerTest, HelpDocumentsTheFlagsAndTheScript) {
    const auto result = RunHighline({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* word : {"--headless", "--seconds", "--frames", "--dt", "--seed", "--prefs", "--fresh", "--remote-config",
                             "--script", "--trace", "--screen", "--development", "--scene", "--screenshot", "click NAME",
                             "keyup", "--autoplay", "--autoplay=fail"}) {
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace hl
