// Recordings: what --record writes, and replays of it through --script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run/ReplayFile.h"
#include "app/run/ReplayRecorder.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/ScopedEnv.h"

namespace app {
namespace {

using hl::test::ReadFile;
using hl::test::ReadTrace;
using hl::test::RunHighline;
using hl::test::TempDir;

// The lines of a text that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    // Lines are returned without their newline, so a caller that wants to remove a whole line has
    // to add it back.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts. Its end is the text's size, and the next
        // start lies one past it, which ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // cheap test for a prefix.
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Changes the first occurrence only. A text that is not found fails the test but comes back
// unchanged, so the caller carries on and its own checks report as well.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// --- the file ---------------------------------------------------------------------------------

TEST(ReplayFileTest, APlainScriptIsNoRecordingWhateverItsComments) {
    // The seed and check lines are well formed. Only the missing first line, the one that names
    // the format, keeps them from being read.
    const RecordingHeaderResult plain = ParseRecordingHeader("# seed: 5\n0 key space\n# check 1 0 0000000000000000\n");
    EXPECT_TRUE(plain.error.empty());
    EXPECT_FALSE(plain.header.isRecording);
    EXPECT_FALSE(plain.header.seed.has_value()) << "only a recording's comments mean something";
}

TEST(ReplayFileTest, ReadsEveryLineARecordingWrites) {
    // The unknown comment and the dt line stand among the header lines to show that both are
    // passed over without an error.
    const RecordingHeaderResult r = ParseRecordingHeader(
        "# highline recording 1\n"
        "# recorded by: highline 0.1, window\n"
        "# seed: 42\n"
        "# screen: 540x960\n"
        "# refresh: 144\n"
        "# scene: 2\n"
        "# development: 1\n"
        "# remote config: {\"Senario\":\"Zipline\"}\n"
        "# preferences: {\"version\":1,\"ints\":{\"PP\":1}}\n"
        "# tune: WalkingPlayer.moveSpeed=3\n"
        "# a note for people: ignored\n"
        "0 dt 0.02\n"
        "# check 50 1 00000000000000ff\n"
        "# check 100 2.5 0123456789abcdef\n"
        "# end: 120 frames\n");
    ASSERT_TRUE(r.error.empty()) << r.error;
    const RecordingHeader& h = r.header;
    EXPECT_TRUE(h.isRecording);
    EXPECT_EQ(h.recordedBy, "highline 0.1, window");
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.screenWidth, 540);
    EXPECT_EQ(h.screenHeight, 960);
    EXPECT_EQ(h.refreshHz, 144);
    EXPECT_EQ(h.scene, 2);
    EXPECT_EQ(h.development, true);
    EXPECT_EQ(h.remoteConfig, "{\"Senario\":\"Zipline\"}");
    EXPECT_EQ(h.preferences, "{\"version\":1,\"ints\":{\"PP\":1}}");
    EXPECT_EQ(h.tunes, std::vector<std::string>{"WalkingPlayer.moveSpeed=3"});
    ASSERT_EQ(h.checks.size(), 2u);
    // The digest is written as 16 hexadecimal digits, so the leading zeros fall away and
    // 00000000000000ff is 0xff.
    EXPECT_EQ(h.checks[0], (ReplayCheck{50, 1.0, 0xff}));
    EXPECT_EQ(h.checks[1], (ReplayCheck{100, 2.5, 0x0123456789abcdefull}));
    // The length comes from the end line, not from the last check, which is at frame 100.
    EXPECT_EQ(h.frames, 120);
}

TEST(ReplayFileTest, ABadLineOrANewerFormatIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"# highline recording 2\n", "line 1: made by a newer build (format 2"},
        {"# highline recording one\n", "line 1: the format number"},
        {"# highline recording 1\n# seed: -1\n", "line 2: seed \"-1\" is not a seed"},
        {"# highline recording 1\n# screen: 540\n", "line 2: screen \"540\" is not WIDTHxHEIGHT"},
        {"# highline recording 1\n# development: yes\n", "line 2: development \"yes\" is neither 0 nor 1"},
        {"# highline recording 1\n# check 10 1 abc\n", "line 2: a check needs a frame, a game time and a 16-digit digest"},
        {"# highline recording 1\n# check 0 1 0000000000000000\n", "line 2: a check needs"},
        {"# highline recording 1\n# check 10 1 0000000000000000\n# check 10 2 0000000000000000\n",
         "line 3: check of frame 10 comes after the one of frame 10"},
        {"# highline recording 1\n# end: many frames\n", "line 2: end \"many frames\" is not a number of frames"},
    };
    // Every case breaks one line, and the expected fragment carries that line's number counted
    // from 1. Checks must start above frame 0 and rise strictly, so a second check of frame 10 is
    // refused as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordingHeaderResult r = ParseRecordingHeader(c.text);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(ReplayRecorderTest, WritesEachInputAtItsFramesTimeAndTheFrameTimeWhenItChanges) {
    ReplayRecorder::Start start;
    start.recordedBy = "test";
    start.seed = 3;
    start.screenWidth = 100;
    start.screenHeight = 200;
    start.preferences = "{}";
    start.remoteConfig = "{}";
    ReplayRecorder recorder(start);
    using Kind = hl::FedInput::Kind;
    // The recorder is driven as a run would drive it: the frame starts with its time and step,
    // inputs are observed, they are stamped, and the frame ends. The first step has nothing before
    // it to equal, so it is written as "0 dt 0.5".
    recorder.FrameStarts(0.0, 0.5f);
    recorder.Observe({Kind::Hover, hl::Input::kMouse, {10, 20}});  // said by the press that follows
    recorder.Observe({Kind::Down, hl::Input::kMouse, {10, 20}});
    recorder.Observe({Kind::Hover, hl::Input::kMouse, {11, 20}});  // a hover of its own
    recorder.Observe({Kind::KeyDown, static_cast<int>(hl::Key::Left), {}});
    // Inputs get their time here, not when they are observed. All of this frame's lines therefore
    // carry 0.5, the time after the step, while its dt line carries 0.
    recorder.StampInput(0.5);
    // Digest 7 never reaches the file, since no second has gone by yet and no check is due.
    recorder.FrameEnded(1, 0.5, 0.5, 7);
    recorder.FrameStarts(0.5, 0.5f);  // the same frame time: no line
    recorder.Observe({Kind::Up, hl::Input::kMouse, {}});
    // A pointer other than the mouse has its number added at the end, "press 1.25 3 2". The
    // mouse's press above has none.
    recorder.Observe({Kind::Down, 2, {1.25f, 3}});
    recorder.Observe({Kind::Focus, 0, {}});
    recorder.Observe({Kind::Stick, 0, {-0.5f, 0}});
    recorder.ScreenChanged(300, 400);
    recorder.StampInput(1.0);
    // The second argument has reached 1.0, so a check is due. What it prints is the third
    // argument, 0.75, as the game time, with the digest padded to 16 digits.
    recorder.FrameEnded(2, 1.0, 0.75, 0xabc);
    // The step changes from 0.5 to 0.25, so a new dt line appears, after the check of the frame
    // before.
    recorder.FrameStarts(1.0, 0.25f);
    recorder.StampInput(1.25);
    recorder.FrameEnded(3, 1.25, 0.875, 0xabd);

    const std::string text = recorder.Text();
    EXPECT_EQ(text.rfind("# highline recording 1\n# recorded by: test\n# seed: 3\n# screen: 100x200\n", 0), 0u) << text;
    // The rest of the header is skipped here. Its first four lines were compared above, and
    // parsing the text again below covers the format.
    const std::string body = text.substr(text.find("0 dt"));
    EXPECT_EQ(body,
              "0 dt 0.5\n"
              "0.5 press 10 20\n"
              "0.5 hover 11 20\n"
              "0.5 key left\n"
              "1 release\n"
              "1 press 1.25 3 2\n"
              "1 focus lost\n"
              "1 stick -0.5 0\n"
              "1 screen 300 400\n"
              "# check 2 0.75 0000000000000abc\n"
              "1 dt 0.25\n"
              "# end: 3 frames\n");
    // What the recorder wrote reads back as a recording.
    const RecordingHeaderResult back = ParseRecordingHeader(text);
    ASSERT_TRUE(back.error.empty()) << back.error;
    EXPECT_EQ(back.header.frames, 3);
    ASSERT_EQ(back.header.checks.size(), 1u);
    EXPECT_EQ(back.header.checks[0].digest, 0xabcu);
}

TEST(ReplayRecorderTest, AWindowsFramesWithTheirInputAreRecordedWithoutAllocating) {
    ReplayRecorder::Start start;
    start.recordedBy = "test";
    ReplayRecorder recorder(start);
    using Kind = hl::FedInput::Kind;
    double now = 0.0;
    long long frame = 0;
    // Every frame a new frame time, the mouse dragged, a key, and a check each second.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The step differs from the previous frame's every time, even where the remainder
            // drops from 6 back to 0, so each frame has to write a dt line.
            const float step = 0.016f + 0.0001f * static_cast<float>(i % 7);
            recorder.FrameStarts(now, step);
            now += step;
            // No press follows at the same place, so the hover cannot be folded into one and has
            // to be written.
            recorder.Observe({Kind::Hover, hl::Input::kMouse, {10.5f + static_cast<float>(i), 20}});
            recorder.Observe({Kind::Move, 3, {10.25f, static_cast<float>(i)}});
            recorder.Observe({Kind::KeyDown, static_cast<int>(hl::Key::Right), {}});
            recorder.StampInput(now);
            recorder.FrameEnded(++frame, now, now, 0x1234u + static_cast<std::uint64_t>(i));
        }
    };
    // The first frames run before the counter exists, so that one-time allocations are not
    // counted. The 600 after them cover about 9.8 s, long enough for several checks to be written
    // inside the counted stretch.
    frames(10);
    hl::test::AllocationCounter counter;
    frames(600);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_FALSE(recorder.Full());
}

// --- runs -------------------------------------------------------------------------------------

class ReplayRunTest : public ::testing::Test {
protected:
    // The arguments are taken by value so that the headless option can be put in front without
    // changing the caller's list. The window test calls RunHighline directly for this reason.
    hl::test::RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        return RunHighline(args);
    }

    // Has to stay above the environment members: members are built in the order they are declared,
    // and those two ask this one for its path. Destruction runs the other way, so the folder
    // outlives both of them.
    TempDir dir;
    const std::string demo = std::string(HIGHLINE_SOURCE_DIR) + "/scripts/demo.script";

private:
    // A replay must never touch the player's own store: point it at the test's folder.
    hl::test::ScopedEnv data_{"XDG_DATA_HOME", dir.Path()};
    hl::test::ScopedEnv state_{"XDG_STATE_HOME", dir.Path()};
};

TEST_F(ReplayRunTest, AScriptedRunRecordedAndReplayedGivesTheSameTraceByteForByte) {
    // Values that a fresh start is unlikely to have, so the replay can only match if the recording
    // carries the preferences with it.
    dir.Write("prefs.json", R"({"version":1,"ints":{"Coins":12,"LevelId":0},"floats":{"Sound":0.0}})");
    const auto recorded = Run({"--prefs", dir.File("prefs.json"), "--seed", "7", "--screen", "540x960", "--seconds", "12",
                               "--script", demo, "--record", dir.File("run.rec"), "--trace", dir.File("a.jsonl")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string recording = ReadFile(dir.File("run.rec"));
    EXPECT_EQ(LinesStartingWith(recording, "# seed: "), std::vector<std::string>{"# seed: 7"});
    EXPECT_EQ(LinesStartingWith(recording, "# screen: "), std::vector<std::string>{"# screen: 540x960"});
    const std::vector<std::string> prefs = LinesStartingWith(recording, "# preferences: ");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_NE(prefs[0].find("\"Coins\":12"), std::string::npos) << prefs[0];
    EXPECT_GE(LinesStartingWith(recording, "# check ").size(), 11u) << "a check every second";
    // 12 s at the headless rate of 60 frames a second is 720 frames.
    EXPECT_TRUE(LinesStartingWith(recording, "# end: 720 frames").size() == 1) << recording;
    // The clicks of the script are pointer presses in the recording, so it no longer needs the names.
    EXPECT_EQ(recording.find("click"), std::string::npos);

    // Only the recording: its seed, screen, preferences and length stand in for the options.
    const auto replayed = Run({"--script", dir.File("run.rec"), "--trace", dir.File("b.jsonl")});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("matched its recording at every check"), std::string::npos) << replayed.output;
    // Equal traces are a stronger test than the checks, which only compare a digest once a second.
    EXPECT_EQ(ReadFile(dir.File("b.jsonl")), ReadFile(dir.File("a.jsonl")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("highline/prefs.json"))) << "the replay wrote the player's store";

    // A recording of the replay is the same recording.
    const auto again = Run({"--script", dir.File("run.rec"), "--record", dir.File("again.rec")});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // This takes in the header as well, so what a replay records must keep the original seed,
    // screen, preferences and length.
    EXPECT_EQ(ReadFile(dir.File("again.rec")), recording);
}

TEST_F(ReplayRunTest, AReplayAgainstAChangedTuningValueSaysWhenTheRunsParted) {
    // The rope lab's traveller starts crossing at once; a rope that sways more shows in its probes.
    const auto recorded = Run({"--fresh", "--development", "--scene", "3", "--seconds", "6", "--record", dir.File("lab.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;

    const auto same = Run({"--script", dir.File("lab.rec")});
    // The untouched replay is the control: it shows that the scene repeats itself, so the
    // difference below comes from the tuned value alone.
    EXPECT_EQ(same.exitCode, 0) << same.output;

    // Tuning needs development mode, which the command line does not ask for here. It comes from
    // the recording, made with --development.
    const auto tuned = Run({"--script", dir.File("lab.rec"), "--tune", "DynamicRope.ropeAmp=0.9", "--trace", dir.File("t.jsonl")});
    // Code 3 means that the replay was compared and found to differ.
    EXPECT_EQ(tuned.exitCode, 3) << tuned.output;
    EXPECT_NE(tuned.output.find("no longer plays like its recording: the trace first differs between 0.00 s and 1.00 s"),
              std::string::npos)
        << tuned.output;
    const auto trace = ReadTrace(dir.File("t.jsonl"));
    // The runs stay apart after the first second, so later checks would differ too. Counting the
    // events shows that only the first is reported, covering frames 1 to 60.
    int diverged = 0;
    for (const auto& e : trace) {
        if (e["ev"] != "replay_diverged") continue;
        ++diverged;
        EXPECT_EQ(e["from"], 0);
        EXPECT_EQ(e["to"], 1);
        EXPECT_EQ(e["from_frame"], 1);
        EXPECT_EQ(e["to_frame"], 60);
    }
    EXPECT_EQ(diverged, 1) << "said once, at the first check that differs";
}

TEST_F(ReplayRunTest, ARecordingFromABuildThatPlayedDifferentlyIsCaughtAtTheCheckAfterThePartingPoint) {
    const auto recorded = Run({"--fresh", "--seconds", "12", "--script", demo, "--record", dir.File("run.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string recording = ReadFile(dir.File("run.rec"));
    // As if the older build's trace had gone another way by the seventh check.
    const std::vector<std::string> checks = LinesStartingWith(recording, "# check ");
    ASSERT_GE(checks.size(), 8u);
    // The seventh check belongs to frame 420, at 7 s. The sixth, at frame 360, still agrees, so
    // the parting must be placed in frames 361 to 420.
    std::string changed = checks[6];
    // Swapping the last hexadecimal digit always changes the digest yet leaves 16 valid digits, so
    // the line is still read and fails in the comparison instead.
    changed.back() = changed.back() == '0' ? '1' : '0';
    dir.Write("old.rec", Replace(recording, checks[6], changed));
    const auto replayed = Run({"--script", dir.File("old.rec")});
    EXPECT_EQ(replayed.exitCode, 3);
    EXPECT_NE(replayed.output.find("between 6.00 s and 7.00 s of game time (frames 361 to 420)"), std::string::npos)
        << replayed.output;
}

TEST_F(ReplayRunTest, TheCommandLineOverridesWhatTheRecordingSays) {
    const auto recorded = Run({"--fresh", "--seconds", "2", "--seed", "5", "--record", dir.File("run.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    // Another length and screen: the replay runs as told (and its checks may well differ).
    const auto replayed = Run({"--script", dir.File("run.rec"), "--frames", "30", "--screen", "200x300", "--trace", dir.File("t.jsonl")});
    // Only a refusal, code 2, would be wrong. 30 frames end before the first check at frame 60, so
    // a full match cannot be asked for.
    EXPECT_NE(replayed.exitCode, 2) << replayed.output;
    const auto trace = ReadTrace(dir.File("t.jsonl"));
    ASSERT_FALSE(trace.empty());
    // The recording holds 2 s, or 120 frames. A last trace line at frame 30 or earlier shows that
    // the command line's length won.
    EXPECT_LE(trace.back()["frame"].get<int>(), 30);
}

TEST_F(ReplayRunTest, AWindowRunWithItsUnevenFramesReplaysHeadlessByteForByte) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, so the test runs only with an X display that is named or a
    // Wayland one that is set.
    if ((display == nullptr || display[0] == '\0') && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (scripts/test.sh runs this under Xvfb)";
    }
    // The game runs as a child process and inherits this, so it draws in software. It is removed
    // right after the window run, before the headless replay starts.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // A window: real frame times, the pacer's, each one recorded as it came.
    const auto window = RunHighline({"--fresh", "--seconds", "9", "--script", demo, "--record", dir.File("window.rec"),
                                     "--trace", dir.File("window.jsonl")});
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    // The game may fall back to a headless run, whose even frames would make the comparison below
    // prove nothing.
    if (window.output.find("running headless instead") != std::string::npos) GTEST_SKIP() << "no window: " << window.output;
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const std::string recording = ReadFile(dir.File("window.rec"));
    EXPECT_NE(recording.find("# recorded by: highline"), std::string::npos);
    EXPECT_NE(recording.find(", window"), std::string::npos);
    std::size_t frameTimes = 0;
    // Each search begins one past the last match, so every dt line is counted once. The first
    // frame always writes one, and a second means that the frame time really changed.
    for (std::size_t at = recording.find(" dt "); at != std::string::npos; at = recording.find(" dt ", at + 1)) ++frameTimes;
    EXPECT_GT(frameTimes, 1u) << "a window's frames are not all alike, and each change is written down";

    const auto replay = Run({"--script", dir.File("window.rec"), "--trace", dir.File("replay.jsonl")});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    // The window's step for each frame comes from the dt lines, so a run without a window or a
    // pacer must still reach the same states.
    EXPECT_EQ(ReadFile(dir.File("replay.jsonl")), ReadFile(dir.File("window.jsonl")));
}

TEST_F(ReplayRunTest, ARecordingThatCannotBeWrittenIsAnErrorBeforeTheRun) {
    const auto result = Run({"--fresh", "--frames", "3", "--record", dir.File("no/such/folder/run.rec")});
    // Code 2 stands for a run that was refused, as opposed to one that was played and compared.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("cannot write the recording"), std::string::npos) << result.output;
    const auto tune = Run({"--fresh", "--frames", "3", "--tune", "DynamicRope.ropeAmp=1"});
    EXPECT_EQ(tune.exitCode, 2);
    EXPECT_NE(tune.output.find("needs --development"), std::string::npos) << tune.output;
    const auto badTune = Run({"--fresh", "--frames", "3", "--tune", "ropeAmp"});
    EXPECT_EQ(badTune.exitCode, 2);
}

TEST_F(ReplayRunTest, ARecordedLengthBeyondAYearOfGameTimeIsRefusedLikeTheCommandLinesFrames) {
    // Hand-made or damaged: the end line is all that makes this run last.
    dir.Write("long.rec", "# highline recording 1\n# seed: 1\n0.5 press 540 650\n0.5 release\n# end: 400000000000 frames\n");
    // At 60 frames a second this length would be some 211 years. It is also too large for 32 bits,
    // so seeing it whole in the message shows that it was not cut down on the way.
    const auto refused = Run({"--script", dir.File("long.rec"), "--trace", dir.File("t.jsonl")});
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("400000000000 frames"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("longer than a year"), std::string::npos) << refused.output;

    // A length given on the command line is the one that counts.
    const auto told = Run({"--script", dir.File("long.rec"), "--frames", "3"});
    // The file has no check lines, so stopping after 3 frames leaves nothing uncompared and the
    // run ends with 0.
    EXPECT_EQ(told.exitCode, 0) << told.output;
}

TEST_F(ReplayRunTest, ACutOrEditedRecordingSaysWhatItDidNotCompareAndExitsWithItsOwnCode) {
    const auto recorded = Run({"--fresh", "--seconds", "8", "--script", demo, "--record", dir.File("run.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string recording = ReadFile(dir.File("run.rec"));
    const std::vector<std::string> checks = LinesStartingWith(recording, "# check ");
    const std::vector<std::string> ends = LinesStartingWith(recording, "# end: ");
    // 8 s give checks at frames 60, 120 and so on up to 480. The last one falls on the final
    // frame, and the counts expected below depend on its being included.
    ASSERT_EQ(checks.size(), 8u);
    ASSERT_EQ(ends.size(), 1u);
    // The fifth check is the one of frame 300. The cut below keeps its newline, so the file ends
    // on a whole line and is still read without an error.
    const std::size_t fifthCheck = recording.find(checks[4]);
    struct Case {
        const char* name;
        std::string text;
        std::string said;
    };
    // Each text is still a readable recording. What changes is how many of its checks the run can
    // reach: all 8 without an end line, none when it ends at frame 0, and 8 of 9 when a check is
    // set at frame 9000, past the end at 480.
    const Case cases[] = {
        {"no end line", Replace(recording, ends[0] + "\n", ""), "compared 8 of the recording's 8 checks; the recording has no end line"},
        {"cut after its fifth check", recording.substr(0, fifthCheck + checks[4].size() + 1),
         "compared 5 of the recording's 5 checks; the recording has no end line"},
        {"an end of 0 frames", Replace(recording, ends[0], "# end: 0 frames"),
         "compared 0 of the recording's 8 checks: it stopped after frame 0, before the check of frame 60 (1.00 s)"},
        {"a check after the last frame", Replace(recording, ends[0], "# check 9000 150 0123456789abcdef\n" + ends[0]),
         "compared 8 of the recording's 9 checks: it stopped after frame 480, before the check of frame 9000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("cut.rec", c.text);
        const auto replayed = Run({"--script", dir.File("cut.rec")});
        // Code 4 is kept apart from 3: nothing that was compared differed, but not everything
        // could be compared.
        EXPECT_EQ(replayed.exitCode, 4) << replayed.output;
        EXPECT_NE(replayed.output.find("replay: the run " + c.said), std::string::npos) << replayed.output;
        // A partial comparison must not also claim a full match.
        EXPECT_EQ(replayed.output.find("matched its recording at every check"), std::string::npos) << replayed.output;
    }
    // Whole, it replays as ever.
    const auto whole = Run({"--script", dir.File("run.rec")});
    EXPECT_EQ(whole.exitCode, 0) << whole.output;
}

TEST_F(ReplayRunTest, ARecordingWithoutItsPreferencesLineLeavesThePlayersFileByteForByte) {
    const auto recorded = Run({"--fresh", "--seconds", "8", "--script", demo, "--record", dir.File("run.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string recording = ReadFile(dir.File("run.rec"));
    const std::vector<std::string> prefs = LinesStartingWith(recording, "# preferences: ");
    ASSERT_EQ(prefs.size(), 1u);
    // The newline goes with the line, so no blank line is left behind.
    dir.Write("edited.rec", Replace(recording, prefs[0] + "\n", ""));
    // The player's own store, as the fixture's XDG_DATA_HOME puts it: one the game would write to.
    std::filesystem::create_directories(dir.File("highline"));
    // Differs from what the run would hold, so any write by the replay would show in the
    // comparison below.
    const std::string own = R"({"version":1,"ints":{"Coins":3}})";
    dir.Write("highline/prefs.json", own);

    const auto replayed = Run({"--script", dir.File("edited.rec")});
    // The run may well part from its recording without the preferences it began with, so any code
    // but a refusal will do.
    EXPECT_NE(replayed.exitCode, 2) << replayed.output;
    EXPECT_NE(replayed.output.find("no preferences line"), std::string::npos) << replayed.output;
    EXPECT_EQ(ReadFile(dir.File("highline/prefs.json")), own);
    // Listing the folder also catches a backup, lock or temporary file left beside the player's
    // own, which comparing the contents would miss.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("highline"))) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

TEST_F(ReplayRunTest, ARecordingsHeaderIsHeldToTheSameBoundsAsTheCommandLine) {
    struct Case {
        const char* name;
        std::string header;
        std::string said;
    };
    // The lists are 100 deep against a limit of 64. The text with a NUL is built with an explicit
    // length, since a plain C string would stop at that byte. The tuning case brings its own
    // development line, so it is refused for its value and not for the mode.
    const Case cases[] = {
        {"remote config nested too deep", "# remote config: " + std::string(100, '[') + std::string(100, ']'),
         "remote config does not read (nested deeper than 64 levels)"},
        {"remote config with a NUL byte", std::string("# remote config: {}\0{\"a\":\"b\"}", 30), "remote config does not read"},
        {"a tuning value out of its field's range", "# development: 1\n# scene: 2\n# tune: FPSDisplay.fontSize=3e9",
         "FPSDisplay.fontSize=3e9: fontSize takes 1 to 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input and the end line are valid in every case, which leaves the header line as the
        // only thing to refuse.
        dir.Write("made.rec", "# highline recording 1\n" + c.header + "\n0.5 key space\n# end: 60 frames\n");
        const auto result = Run({"--script", dir.File("made.rec")});
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output;
    }
}

TEST_F(ReplayRunTest, TheDivergenceMessageShowsTheRecordersTextEscaped) {
    const auto recorded = Run({"--fresh", "--seconds", "3", "--script", demo, "--record", dir.File("run.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string recording = ReadFile(dir.File("run.rec"));
    const std::vector<std::string> by = LinesStartingWith(recording, "# recorded by: ");
    const std::vector<std::string> checks = LinesStartingWith(recording, "# check ");
    ASSERT_EQ(by.size(), 1u);
    ASSERT_FALSE(checks.empty());
    // The recorder's text is shown when a replay differs from its recording, so the first check is
    // altered to bring that message out.
    std::string changed = checks[0];
    changed.back() = changed.back() == '0' ? '1' : '0';
    // The literal is split before "2J" because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the 2 would be read as part of it. The bytes are an escape sequence
    // ended by a bell, the control character U+009B and the right-to-left override U+202E.
    recording = Replace(Replace(recording, checks[0], changed), by[0], "# recorded by: x\x1b]0;owned\x07\xC2\x9B" "2J\xE2\x80\xAE");
    dir.Write("forged.rec", recording);
    const auto replayed = Run({"--script", dir.File("forged.rec")});
    EXPECT_EQ(replayed.exitCode, 3) << replayed.output;
    EXPECT_NE(replayed.output.find("recorded by \"x\\u001b]0;owned\\u0007\\u009b2J\\u202e\""), std::string::npos)
        << replayed.output;
    // Finding the escaped form is not enough: the raw bytes must not turn up anywhere else in the
    // output, where a terminal would act on them.
    for (const char* raw : {"\x1b", "\x07", "\xC2\x9B", "\xE2\x80\xAE"}) EXPECT_EQ(replayed.output.find(raw), std::string::npos);
}

TEST_F(ReplayRunTest, TheRecordingsFileIsCheckedBeforeTheRun) {
    dir.Write("prefs.json", R"({"version":1,"ints":{"Coins":12}})");
    // A kill while a recording was being written left its temporary: the next recording clears it.
    dir.Write(".run.rec.tmp-Ab12Cd", "half a recording");
    // The leftover's name starts with the recording's own name, which ties it to run.rec. The run
    // must succeed in spite of it.
    const auto recorded = Run({"--fresh", "--frames", "3", "--record", dir.File("run.rec")});
    EXPECT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File(".run.rec.tmp-Ab12Cd")));

    // A folder the game cannot create files in is found out at the start, not when the run is over.
    const auto unwritable = Run({"--fresh", "--frames", "3", "--record", "/proc/highline-run.rec"});
    // /proc exists but takes no new files, even from root, so this case does not depend on who
    // runs the tests. It differs from a missing folder in that only trying to create a file
    // reveals it.
    EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write the recording /proc/highline-run.rec: cannot create a file in /proc"),
              std::string::npos)
        << unwritable.output;
}

}  // namespace
}  // namespace app
