// Window runs of the real binary: the graphics settings they choose and the frame times they log.
// Needs a display (the test script runs the suite under Xvfb); without one each test is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/DesktopRunner.h"
#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace app {
namespace {

using hl::test::ReadLines;
using hl::test::RunHighline;
using hl::test::TempDir;

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DesktopRunner::DisplayAvailable()) GTEST_SKIP() << "no display: DISPLAY and WAYLAND_DISPLAY are unset";
    }
};

TEST_F(WindowRunTest, FrameTimesGoToTheFileOneLineAFrameWithTheirFiguresPrintedAtTheEnd) {
    TempDir dir;
    const std::string file = dir.File("frames.txt");
    const auto result = RunHighline({"--fresh", "--frames", "45", "--antialiasing", "none", "--frame-times", file});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 46u) << "a header and one line a frame";
    EXPECT_EQ(lines.front().rfind("# frame", 0), 0u);
    EXPECT_EQ(lines[1].rfind("0 ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("44 ", 0), 0u);
    // The first frames load and compile; the figures count the rest.
    EXPECT_NE(result.output.find("frame time over 15 frames"), std::string::npos) << result.output;
}

TEST_F(WindowRunTest, TheTerminalGetsOnlyTheRunnersOwnLinesNotTheLogOrTheSoundLibrarys) {
    // The gameplay scene's load writes "0 false" to the log: the trace keeps it, the terminal does
    // not. A machine without a sound card (as CI's) says so in one line of ours, not ALSA's own.
    TempDir dir;
    const std::string trace = dir.File("trace.jsonl");
    const auto result = RunHighline({"--fresh", "--scene", "2", "--frames", "20", "--antialiasing", "none", "--trace", trace});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(hl::test::ReadFile(trace).find("\"text\":\"0 false\""), std::string::npos);
    std::size_t start = 0;
    while (start < result.output.size()) {
        std::size_t end = result.output.find('\n', start);
        if (end == std::string::npos) end = result.output.size();
        const std::string line = result.output.substr(start, end - start);
        const bool ours = line.rfind("highline: ", 0) == 0 || line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0;
        if (!line.empty()) {
            EXPECT_TRUE(ours) << line;
        }
        start = end + 1;
    }
}

TEST_F(WindowRunTest, TheAntialiasingChoiceIsLoggedAndTheCommandLineOverridesTheStoredSetting) {
    TempDir dir;
    struct Case {
        const char* stored;  // JSON of the "strings" section, or nullptr for no preference file
        std::vector<std::string> flags;
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, {"--antialiasing", "msaa"}, "anti-aliasing: 4x multisampling"},
        {R"({"Antialiasing":"edge"})", {}, "anti-aliasing: edge filter"},
        {R"({"Antialiasing":"edge"})", {"--antialiasing", "none"}, "anti-aliasing: none"},
        {R"({"Antialiasing":"sharpest"})", {"--antialiasing", "none"}, "is \"sharpest\", not auto, msaa, edge or none"},
        {nullptr, {"--render-scale", "0.5"}, "the scene drawn at 50 % of the window"},
        {nullptr, {}, "(chosen for the "},  // auto says which renderer it chose for
    };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<std::string> args{"--frames", "3"};
        if (c.stored != nullptr) {
            const std::string prefs = dir.Write("prefs" + std::to_string(n++) + ".json",
                                                std::string(R"({"version":1,"ints":{"PP":1},"strings":)") + c.stored + "}");
            args.insert(args.end(), {"--prefs", prefs});
        } else {
            args.emplace_back("--fresh");
        }
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const auto result = RunHighline(args);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.logged), std::string::npos) << result.output;
    }
}

TEST_F(WindowRunTest, StoredStringsReachTheTerminalQuotedAndEscaped) {
    // A player's file (or one sent along) whose settings hold a line break that would forge a line
    // of ours, escape sequences that would set the terminal's title and colours, a C1 command and a
    // bidirectional override.
    TempDir dir;
    const std::string forged = R"(x\nhighline: forged\u001b]0;owned\u0007\u001b[31m\u009b2J\u202e)";
    const std::string prefs = dir.Write(
        "prefs.json", R"({"version":1,"ints":{"PP":1},"strings":{"Antialiasing":")" + forged + R"(","ReplaySaveKey":")" + forged + R"("}})");
    const auto result = RunHighline({"--prefs", prefs, "--frames", "3", "--antialiasing", "none"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string shown = R"("x\nhighline: forged\u001b]0;owned\u0007\u001b[31m\u009b2J\u202e")";
    EXPECT_NE(result.output.find("the stored setting \"Antialiasing\" is " + shown), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("ReplaySaveKey " + shown), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("\nhighline: forged"), std::string::npos) << result.output;
    for (const char* raw : {"\x1b", "\x07", "\xC2\x9B", "\xE2\x80\xAE"}) EXPECT_EQ(result.output.find(raw), std::string::npos) << result.output;
}

}  // namespace
}  // namespace app
