/*
 * Checks vibration requests against the built-in recording back end, which answers whether the
 * motor would be on at a given game time. Requests go through the static Vibration calls, the
 * tests read the result back through Motor(), and the captured trace shows what was logged. Frames
 * are ticked only to move game time; later moments are probed by passing a future time. The back
 * end and its state outlive a single test, so each test starts by resetting them.
 */
#include "platform/services/Vibration.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using nlohmann::json;

// An eighth of a second is exact in binary, so eight ticks add up to exactly 1.0 and the tests can
// compare times and trace events without a tolerance.
constexpr float kDt = 0.125f;

// A fresh engine (game time from 0), the built-in back end with nothing running, the trace in memory.
class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh engine restarts game time at 0, so a vibration left by an earlier test could
        // seem to be running in this one. The recorder is cancelled directly because
        // Vibration::Cancel is traced, and the pattern test counts those events.
        Vibration::SetBackend(nullptr);
        Vibration::Recording().Cancel();
    }

    // Game time after `seconds` more of frames.
    double Advance(double seconds) {
        // The small margin keeps rounding from adding a frame: 0.25 gives ticks at t = 0 and 0.125
        // and stops at 0.25. A length that is no multiple of kDt is rounded up to whole frames.
        for (double t = 0; t < seconds - 1e-9; t += kDt) engine.Tick(kDt);
        return Time::TimeAsDouble();
    }
    [[nodiscard]] static const RecordingVibration& Motor() { return Vibration::Recording(); }

    test::TraceCapture trace;
    test::TestEngine engine;
};

TEST_F(VibrationTest, ASingleVibrationLastsItsLengthInGameTime) {
    Advance(1.0);
    Vibration::Vibrate(250);
    EXPECT_TRUE(Motor().IsVibratingNow());
    EXPECT_TRUE(Motor().IsVibrating(1.249));
    // The end is exclusive: 250 ms from 1.0 covers 1.0 up to, but not including, 1.25.
    EXPECT_FALSE(Motor().IsVibrating(1.25));
    EXPECT_FALSE(Motor().IsVibrating(0.5));  // before the request
    Advance(0.25);
    EXPECT_FALSE(Motor().IsVibratingNow());
    EXPECT_FALSE(Motor().IsRunning(Time::TimeAsDouble()));

    const std::vector<json> events = trace.Events("vibrate");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], json::parse(R"({"frame":8,"t":1,"ev":"vibrate","ms":250})"));
}

TEST_F(VibrationTest, ARepeatingPatternRunsUntilCancelled) {
    // wait 0, on 100, off 50, on 100, then back to index 1: on 100, off 50, on 100, ...
    const std::array<long long, 4> pattern{0, 100, 50, 100};
    // Odd entries are on times, and the jump back to index 1 keeps that meaning. The repeated part
    // is 100 + 50 + 100 = 250 ms, which is the period used below.
    Vibration::Vibrate(pattern, 1);
    const double start = Time::TimeAsDouble();
    EXPECT_TRUE(Motor().IsVibrating(start));
    EXPECT_FALSE(Motor().IsVibrating(start + 0.120));
    EXPECT_TRUE(Motor().IsVibrating(start + 0.200));
    EXPECT_FALSE(Motor().IsVibrating(start + 0.250 + 0.120));      // second pass, its off part
    EXPECT_TRUE(Motor().IsVibrating(start + 60 * 0.250 + 0.050));  // a minute of passes later

    Advance(10.0);
    EXPECT_TRUE(Motor().IsRunning(Time::TimeAsDouble()));
    Vibration::Cancel();
    EXPECT_FALSE(Motor().IsRunning(Time::TimeAsDouble()));
    // This moment is still five seconds ahead and was on before the cancel, so cancelling has to
    // clear the future too.
    EXPECT_FALSE(Motor().IsVibrating(start + 60 * 0.250 + 0.050));

    const std::vector<json> events = trace.Events();
    std::vector<json> vibration;
    for (const json& e : events) {
        if (e["ev"] == "vibrate" || e["ev"] == "vibrate_cancel") vibration.push_back(e);
    }
    ASSERT_EQ(vibration.size(), 2u);
    EXPECT_EQ(vibration[0]["pattern"], json::parse("[0,100,50,100]"));
    EXPECT_EQ(vibration[0]["repeat"], 1);
    EXPECT_EQ(vibration[1]["ev"], "vibrate_cancel");
}

TEST_F(VibrationTest, APatternWithoutRepeatPlaysOnceAndEnds) {
    // On a time line from the start: wait until 50 ms, on until 150, off until 200, on until 300,
    // then finished.
    const std::array<long long, 4> pattern{50, 100, 50, 100};
    Vibration::Vibrate(pattern, -1);
    const double start = Time::TimeAsDouble();
    EXPECT_FALSE(Motor().IsVibrating(start + 0.010));  // the leading wait
    EXPECT_TRUE(Motor().IsVibrating(start + 0.060));
    EXPECT_TRUE(Motor().IsVibrating(start + 0.299));
    EXPECT_FALSE(Motor().IsVibrating(start + 0.300));
    EXPECT_TRUE(Motor().IsRunning(start + 0.299));
    EXPECT_FALSE(Motor().IsRunning(start + 0.300));
}

TEST_F(VibrationTest, ANewRequestReplacesTheRunningOne) {
    const std::array<long long, 2> pattern{0, 100};
    Vibration::Vibrate(pattern, 0);  // on for ever
    Advance(0.5);
    Vibration::Vibrate(30);
    const double now = Time::TimeAsDouble();
    EXPECT_TRUE(Motor().IsVibrating(now + 0.029));
    EXPECT_FALSE(Motor().IsVibrating(now + 0.030));
    // The endless pattern does not come back once the shorter request has run out.
    EXPECT_FALSE(Motor().IsRunning(now + 1.0));

    Vibration::Vibrate(pattern, 0);
    // No time has passed, so the one-shot replaces the loop at `now` and ends 100 ms later.
    Vibration::Vibrate(pattern, -1);
    EXPECT_FALSE(Motor().IsRunning(now + 0.1));
}

TEST_F(VibrationTest, RequestsThatCannotBePlayedAreRefusedWithALogLineAndChangeNothing) {
    Vibration::Vibrate(5000);
    const double now = Time::TimeAsDouble();
    const std::vector<long long> empty;
    const std::array<long long, 3> negative{0, -100, 50};
    const std::array<long long, 3> pattern{0, 100, 50};
    // From index 1 on, the entries add up to 0 ms, so a repeat would never move forward in time.
    const std::array<long long, 3> silentLoop{10, 0, 0};
    // The sum of the two entries does not fit in a long long.
    const std::array<long long, 2> huge{0x7fffffffffffffffLL, 1};
    struct Case {
        const char* name;
        std::function<void()> request;
    };
    const std::vector<Case> cases{
        {"a negative length", [] { Vibration::Vibrate(-5); }},
        {"a zero length", [] { Vibration::Vibrate(0); }},
        {"an empty pattern", [&] { Vibration::Vibrate(empty, -1); }},
        {"a negative entry", [&] { Vibration::Vibrate(negative, -1); }},
        {"a repeat index past the end", [&] { Vibration::Vibrate(pattern, 3); }},
        {"a repeat index below -1", [&] { Vibration::Vibrate(pattern, -2); }},
        {"a repeated part of 0 ms", [&] { Vibration::Vibrate(silentLoop, 1); }},
        {"lengths that overflow", [&] { Vibration::Vibrate(huge, -1); }},
    };
    for (const Case& c : cases) {
        c.request();
        // The first request covers 5 s, so it is still on 4 s in unless a refused request replaced
        // or stopped it.
        EXPECT_TRUE(Motor().IsVibrating(now + 4.0)) << c.name;
    }
    EXPECT_EQ(trace.Events("log").size(), cases.size());
    EXPECT_EQ(trace.Events("vibrate").size(), 1u);
}

TEST_F(VibrationTest, AnotherBackEndGetsTheRequestsAndTheOldOneIsCancelled) {
    class Pad final : public VibrationBackend {
    public:
        std::vector<std::string> calls;
        void Vibrate(long long ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
        void Vibrate(std::span<const long long> p, int repeat) override {
            calls.push_back("pattern " + std::to_string(p.size()) + " " + std::to_string(repeat));
        }
        void Cancel() override { calls.push_back("cancel"); }
    } pad;

    Vibration::Vibrate(5000);
    Vibration::SetBackend(&pad);
    EXPECT_FALSE(Motor().IsVibratingNow());
    // The repeated part is 0 + 30 = 30 ms, so unlike the silent loop above this pattern is
    // accepted.
    const std::array<long long, 3> glass{50, 0, 30};
    Vibration::Vibrate(40);
    Vibration::Vibrate(glass, 1);
    Vibration::Cancel();
    // Takes the local pad out before it goes out of scope. Being replaced also cancels it, which
    // accounts for the second "cancel" below.
    Vibration::SetBackend(nullptr);
    EXPECT_EQ(pad.calls, (std::vector<std::string>{"vibrate 40", "pattern 3 1", "cancel", "cancel"}));
    EXPECT_EQ(trace.Events("vibrate").size(), 3u);  // traced whatever the back end
}

}  // namespace
}  // namespace hl
