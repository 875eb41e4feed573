/*
 * Runs script text through ParseInputScript and checks the result, which is either a list of
 * actions in file order or an error with an empty list. Two tables drive most of it: accepted
 * lines with the fields each must fill in, and refused scripts with the line number and words the
 * message must hold. The key name table is checked in both directions and against the parser,
 * since a script names keys through it. The last tests write a real file and load it, where errors
 * also carry the path.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hl {
namespace {

using Kind = ScriptAction::Kind;

// One accepted line and the action it must give. Fields the action does not use are listed with
// their defaults: 0 for x and y, -1 for id, an empty name and Key::None.
struct GoodLine {
    const char* text;
    double time;
    Kind kind;
    // A dt line puts its frame time in x and leaves y at 0.
    float x, y;
    // -1 means the line gave no finger. It can't be 0, because "press 10.5 -3 0" names finger 0
    // explicitly.
    int id;
    // A key name comes back in lower case ("Escape" gives "escape"), while a click name keeps its
    // case ("PlayButton").
    const char* name;
    Key key;
};

TEST(InputScriptTest, ParsesEveryActionWithItsArguments) {
    // Several rows pin down edge cases. "-0" passes because negative zero equals 0.0 and so is not
    // negative. A # ends the line even right after a word, so "Menu#comment" gives "Menu". A
    // trailing \r is dropped like other white space. The long dt value is the decimal form of the
    // float nearest to 1/60, so the exact comparison below holds.
    const GoodLine cases[] = {
        {"0 press 540 960", 0.0, Kind::Press, 540.0f, 960.0f, -1, "", Key::None},
        {"1.25 press 10.5 -3 0", 1.25, Kind::Press, 10.5f, -3.0f, 0, "", Key::None},
        {"2 move 0 0 7", 2.0, Kind::Move, 0.0f, 0.0f, 7, "", Key::None},
        {"2.5 move 1e3 2.5e2", 2.5, Kind::Move, 1000.0f, 250.0f, -1, "", Key::None},
        {"3 release", 3.0, Kind::Release, 0.0f, 0.0f, -1, "", Key::None},
        {"3 release 2147483647", 3.0, Kind::Release, 0.0f, 0.0f, 2147483647, "", Key::None},
        {"4 click PlayButton", 4.0, Kind::Click, 0.0f, 0.0f, -1, "PlayButton", Key::None},
        {"4 click Level_1.Start", 4.0, Kind::Click, 0.0f, 0.0f, -1, "Level_1.Start", Key::None},
        {"5 key space", 5.0, Kind::Key, 0.0f, 0.0f, -1, "space", Key::Space},
        {"5 keyup 0", 5.0, Kind::KeyUp, 0.0f, 0.0f, -1, "0", Key::Digit0},
        {"5 key Escape", 5.0, Kind::Key, 0.0f, 0.0f, -1, "escape", Key::Escape},
        {"5 key F12", 5.0, Kind::Key, 0.0f, 0.0f, -1, "f12", Key::F12},
        {"  6\t\tkey  rctrl  ", 6.0, Kind::Key, 0.0f, 0.0f, -1, "rctrl", Key::RCtrl},
        {"7 press 1 2 3 # finger three", 7.0, Kind::Press, 1.0f, 2.0f, 3, "", Key::None},
        {"8 click Menu#comment right after", 8.0, Kind::Click, 0.0f, 0.0f, -1, "Menu", Key::None},
        {"-0 release", 0.0, Kind::Release, 0.0f, 0.0f, -1, "", Key::None},
        {"9 release\r", 9.0, Kind::Release, 0.0f, 0.0f, -1, "", Key::None},
        {"10 hover 12.5 30", 10.0, Kind::Hover, 12.5f, 30.0f, -1, "", Key::None},
        {"11 stick -1 0.25", 11.0, Kind::Stick, -1.0f, 0.25f, -1, "", Key::None},
        {"12 dt 0.01666666753590107", 12.0, Kind::FrameTime, 1.0f / 60.0f, 0.0f, -1, "", Key::None},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult result = ParseInputScript(c.text);
        // The ASSERT lines guard the index into actions below. A failed one leaves the whole test,
        // so later rows are not run; the trace says which row stopped it.
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.actions.size(), 1u);
        const ScriptAction& a = result.actions[0];
        // Exact comparison is intended: the parser must give the nearest value to the text, with
        // no rounding of its own.
        EXPECT_EQ(a.time, c.time);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
        EXPECT_EQ(a.id, c.id);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.key, c.key);
        EXPECT_EQ(a.line, 1);
    }
}

// These two actions use fields of their own: focus fills the gained flag, and screen fills integer
// width and height, not x and y.
TEST(InputScriptTest, FocusAndScreenLinesCarryTheirWords) {
    const ScriptParseResult result = ParseInputScript("1 focus lost\n2 focus gained\n3 screen 540 960\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.actions.size(), 3u);
    EXPECT_EQ(result.actions[0].kind, Kind::Focus);
    EXPECT_FALSE(result.actions[0].gained);
    EXPECT_TRUE(result.actions[1].gained);
    EXPECT_EQ(result.actions[2].kind, Kind::Screen);
    EXPECT_EQ(result.actions[2].width, 540);
    EXPECT_EQ(result.actions[2].height, 960);
    // ActionName gives the word used in scripts, which can differ from the enumerator, as with
    // FrameTime and "dt".
    EXPECT_EQ(ActionName(Kind::Focus), "focus");
    EXPECT_EQ(ActionName(Kind::FrameTime), "dt");
    EXPECT_EQ(ActionName(Kind::Screen), "screen");
}

// Line numbers count physical lines, including blank and comment lines, whether they end in \r\n
// or \n. Equal times are allowed, and the three actions at 0.5 must stay in the order written.
TEST(InputScriptTest, KeepsFileOrderAndLineNumbersAcrossCommentsAndBlankLines) {
    const char* script =
        "# a tap and a key\r\n"
        "\r\n"
        "0.5 press 100 200\r\n"
        "   # indented comment\n"
        "\t\n"
        "0.5 release\n"
        "0.5 key space\n"
        "1 click PlayButton";  // no newline at the end
    const ScriptParseResult result = ParseInputScript(script);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.actions.size(), 4u);
    const Kind kinds[] = {Kind::Press, Kind::Release, Kind::Key, Kind::Click};
    const int lines[] = {3, 6, 7, 8};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result.actions[i].kind, kinds[i]) << i;
        EXPECT_EQ(result.actions[i].line, lines[i]) << i;
    }
    EXPECT_EQ(result.actions[3].name, "PlayButton");
}

// Having nothing to do is a success, so callers must not take an empty action list as a sign of
// failure; ok() tells the two apart.
TEST(InputScriptTest, AnEmptyOrCommentOnlyScriptHasNoActions) {
    for (const char* script : {"", "\n\n", "# nothing\n   # here\n"}) {
        const ScriptParseResult result = ParseInputScript(script);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.actions.empty());
    }
}

// A script that must be refused, the line number (counted from 1) that the error must name, and a
// piece of text the message must contain.
struct BadScript {
    const char* text;
    int line;
    const char* fragment;
};

TEST(InputScriptTest, AMalformedLineGivesItsNumberAndTheProblem) {
    const BadScript cases[] = {
        {"0 jump", 1, R"(unknown action "jump")"},
        {"0 Press 1 2", 1, R"(unknown action "Press")"},
        {"0 press 1 2\n# ok\n\n1 jump 3", 4, R"(unknown action "jump")"},
        {"1", 1, "missing action after time 1"},
        {"press 1 2", 1, R"(missing time before "press")"},
        {"abc press 1 2", 1, R"(time "abc" is not a number)"},
        {"1s press 1 2", 1, R"(time "1s" is not a number)"},
        {"+1 press 1 2", 1, R"(time "+1" is not a number)"},
        {"0x10 release", 1, R"(time "0x10" is not a number)"},
        {"-1 release", 1, "time -1 is negative"},
        {"-0.5 release", 1, "time -0.5 is negative"},
        {"inf release", 1, R"(time "inf" is not a finite number)"},
        {"nan release", 1, R"(time "nan" is not a finite number)"},
        {"1e999 release", 1, R"(time "1e999" is out of range)"},
        {"0 press", 1, R"("press" needs X and Y)"},
        {"0 press 5", 1, R"("press" needs X and Y)"},
        {"0 move 5", 1, R"("move" needs X and Y)"},
        {"0 press 1 2 3 4", 1, R"("press" has an extra argument "4")"},
        {"0 press x 2", 1, R"("press" X "x" is not a number)"},
        {"0 move 1 y", 1, R"("move" Y "y" is not a number)"},
        {"0 press nan 2", 1, R"("press" X "nan" is not a finite number)"},
        {"0 press 1 -inf", 1, R"("press" Y "-inf" is not a finite number)"},
        {"0 press 1e39 2", 1, R"("press" X "1e39" is out of range)"},
        {"0 press 1 2 -1", 1, R"("press" ID "-1" is not a finger number)"},
        {"0 press 1 2 1.5", 1, R"("press" ID "1.5" is not a finger number)"},
        {"0 release one", 1, R"("release" ID "one" is not a finger number)"},
        {"0 release 99999999999", 1, R"("release" ID "99999999999" is not a finger number)"},
        {"0 release 1 2", 1, R"("release" has an extra argument "2")"},
        {"0 click", 1, R"("click" needs a UI object name)"},
        {"0 click # PlayButton", 1, R"("click" needs a UI object name)"},
        {"0 click Play Button", 1, R"("click" has an extra argument "Button")"},
        {"0 key", 1, R"("key" needs a key name)"},
        {"0 keyup", 1, R"("keyup" needs a key name)"},
        {"0 key jump", 1, R"(unknown key "jump")"},
        {"0 key f13", 1, R"(unknown key "f13")"},
        {"0 key a b", 1, R"("key" has an extra argument "b")"},
        {"0 press 1 2\n2 move 3 4\n2 move 5 6\n1.5 release", 4, "time 1.5 is earlier than the line before (2)"},
        {"0 key \x01\xff", 1, R"(unknown key "??")"},  // unprintable bytes do not reach the terminal
        {"0 hover 1", 1, R"("hover" needs X and Y)"},
        {"0 hover 1 2 3", 1, R"("hover" has an extra argument "3")"},
        {"0 stick 1.5 0", 1, R"("stick" X "1.5" is outside -1..1)"},
        {"0 stick 0 -2", 1, R"("stick" Y "-2" is outside -1..1)"},
        {"0 stick 0 0 1", 1, R"("stick" has an extra argument "1")"},
        {"0 focus", 1, R"("focus" needs "lost" or "gained")"},
        {"0 focus away", 1, R"("focus" takes "lost" or "gained", not "away")"},
        {"0 focus lost now", 1, R"("focus" has an extra argument "now")"},
        {"0 dt", 1, R"("dt" needs a frame time in seconds)"},
        {"0 dt 0", 1, R"("dt" 0 is outside 1e-4..1 s)"},
        {"0 dt 2", 1, R"("dt" 2 is outside 1e-4..1 s)"},
        {"0 dt fast", 1, R"("dt" "fast" is not a number)"},
        {"0 screen 540", 1, R"("screen" needs WIDTH and HEIGHT)"},
        {"0 screen 0 960", 1, R"("screen" WIDTH "0" is not a size in pixels)"},
        {"0 screen 540 x", 1, R"("screen" HEIGHT "x" is not a size in pixels)"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult result = ParseInputScript(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.actions.empty()) << "a malformed script gives no actions";
        const std::string prefix = "script line " + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check: 0 on a match, npos otherwise.
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
    }
}

// The token alone has 5000 characters, yet the whole message, with its line prefix, must stay
// under 120. The start of the token is kept so the reader can still find it.
TEST(InputScriptTest, AVeryLongTokenIsShortenedInTheMessage) {
    const std::string name(5000, 'q');
    const ScriptParseResult result = ParseInputScript("0 key " + name);
    EXPECT_NE(result.error.find("unknown key \"qqqq"), std::string::npos) << result.error;
    EXPECT_LT(result.error.size(), 120u);
}

TEST(InputScriptTest, EveryKeyNameRoundTripsAndScriptsAcceptIt) {
    for (const KeyNameEntry& entry : KeyNames) {
        SCOPED_TRACE(std::string(entry.name));
        // The lookup gives an optional, and an empty one never equals a number, so a name that is
        // not found fails here too.
        ASSERT_EQ(KeyFromName(entry.name), static_cast<int>(entry.key));
        EXPECT_EQ(KeyName(entry.key), entry.name);
        // KeyName takes a Key or a plain int, and both forms must agree.
        EXPECT_EQ(KeyName(static_cast<int>(entry.key)), entry.name);
        const ScriptParseResult result = ParseInputScript("0 keyup " + std::string(entry.name));
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.actions[0].key, entry.key);
    }
    // The sum is 63. Adding or removing a key name means changing this count as well.
    EXPECT_EQ(KeyNames.size(), 26u + 10u + 7u + 4u + 12u + 4u);
    EXPECT_EQ(KeyFromName("LSHIFT"), static_cast<int>(Key::LShift));
    // Near misses that must give no key: a modifier without its side, function keys just outside
    // f1 to f12, two digits where a digit key has one, and a leading space, which the lookup does
    // not trim.
    for (const char* bad : {"", "shift", "f0", "f13", "10", "ctrl", " a", "\xC3\xA9"}) {
        EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;
    }
    EXPECT_EQ(KeyName(Key::None), "");
    // The int form accepts out-of-range numbers and answers with an empty name. kKeyCount is the
    // first value past the end.
    EXPECT_EQ(KeyName(-1), "");
    EXPECT_EQ(KeyName(kKeyCount), "");
    EXPECT_EQ(ActionName(Kind::KeyUp), "keyup");
}

class InputScriptFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Passing an error code makes remove report a problem there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // load right after sees the full text. Each call replaces the old content, and binary mode
    // keeps line endings as given.
    void WriteScript(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // One file per test process: ctest runs the tests of this suite side by side.
    std::string path_ = ::testing::TempDir() + "highline_input_script_test_" + std::to_string(::getpid()) + ".txt";
};

TEST_F(InputScriptFileTest, LoadsAScriptFromAFile) {
    WriteScript("# start\n0.5 click PlayButton\n1 press 10 20 1\n");
    const ScriptParseResult result = LoadInputScript(path_);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.actions.size(), 2u);
    EXPECT_EQ(result.actions[0].name, "PlayButton");
    EXPECT_EQ(result.actions[1].line, 3);
}

// Covers three ways to fail: a path that does not exist, a path that can't be read as a file, and
// a readable file with a malformed line.
TEST_F(InputScriptFileTest, AFileErrorNamesThePath) {
    const std::string missing = ::testing::TempDir() + "no_such_script.txt";
    const ScriptParseResult absent = LoadInputScript(missing);
    EXPECT_FALSE(absent.ok());
    EXPECT_NE(absent.error.find("\"" + missing + "\""), std::string::npos) << absent.error;
    EXPECT_NE(absent.error.find("No such file"), std::string::npos) << absent.error;

    // On POSIX systems a directory can often be opened for reading and fails only at the first
    // read, so a successful open is not enough to go by.
    const ScriptParseResult directory = LoadInputScript(::testing::TempDir());
    EXPECT_FALSE(directory.ok());
    EXPECT_NE(directory.error.find("cannot read input script"), std::string::npos) << directory.error;

    WriteScript("0 press 1 2\n0 hop\n");
    const ScriptParseResult bad = LoadInputScript(path_);
    EXPECT_FALSE(bad.ok());
    // A parse error keeps the parser's own message and puts the path and ": " in front of it.
    EXPECT_EQ(bad.error, path_ + ": script line 2: unknown action \"hop\"");
}

}  // namespace
}  // namespace hl
