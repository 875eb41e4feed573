/*
 * Checks what VibrationOld sends to the vibration service and what the setting lets through. The
 * trace lines show the exact arrays, and the recording device answers whether it would be buzzing
 * or still running a given number of seconds ahead. The tests therefore look forward in a pattern
 * without ticking the engine.
 */
#include "shell/audio/VibrationOld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Vibration.h"
#include "shell/flow/GameData.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

class VibrationOldTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::PlayerPrefs::OpenInMemory();
        // With no back end set, requests land in the recording one that the tests query.
        hl::Vibration::SetBackend(nullptr);
    }
    void TearDown() override { hl::PlayerPrefs::Close(); }

    hl::test::TestEngine engine;  // the recording back end plays requests on the game clock
};

TEST_F(VibrationOldTest, EachPatternReachesTheDeviceAsAFreshArrayWithItsRepeatIndex) {
    struct Case {
        const char* what;
        std::function<void()> request;
        std::vector<long long> pattern;
        int repeat;
    };
    // A pattern alternates pauses and buzzes in milliseconds, beginning with a pause. The repeat
    // index is the entry where playback starts over, and -1 plays the pattern once; with index 1
    // the leading 40 ms pause is not repeated.
    const Case cases[] = {
        {"VibratePattern(1)", [] { VibrationOld::VibratePattern(1); }, {40, 30, 0, 40, 15, 10}, 1},
        {"VibratePattern(-1)", [] { VibrationOld::VibratePattern(-1); }, {40, 30, 0, 40, 15, 10}, -1},
        {"BoostVibratePattern(1)", [] { VibrationOld::BoostVibratePattern(1); }, {80, 40, 20, 80, 30, 20}, 1},
        {"BrakeGlassPattern", [] { VibrationOld::BrakeGlassPattern(); }, {0, 50, 30, 30}, -1},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the single expected line can only come from that
        // case's request.
        hl::test::TraceCapture trace;
        c.request();
        const auto lines = trace.Events("vibrate");
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0]["pattern"].get<std::vector<long long>>(), c.pattern) << c.what;
        EXPECT_EQ(lines[0]["repeat"].get<int>(), c.repeat) << c.what;
    }
}

TEST_F(VibrationOldTest, ASmashIsFeltAtOnceAndEndsBeforeTheRideBuzzReturns) {
    hl::RecordingVibration& device = hl::Vibration::Recording();
    VibrationOld::VibratePattern(1);
    // The new pattern replaces the repeating one. Its entries 0, 50, 30, 30 buzz until 50 ms, rest
    // until 80 ms and buzz until 110 ms, so the probes at 10, 65 and 90 ms fall in these three
    // spans and 200 ms lies past the end.
    VibrationOld::BrakeGlassPattern();
    EXPECT_TRUE(device.IsVibrating(0.01)) << "the first crack";
    EXPECT_FALSE(device.IsVibrating(0.065)) << "the pause between the cracks";
    EXPECT_TRUE(device.IsVibrating(0.09)) << "the second crack";
    EXPECT_FALSE(device.IsRunning(0.2)) << "over well within the 0.3 s before the ride's pattern comes back";
}

TEST_F(VibrationOldTest, WithVibrationOffNothingReachesTheDeviceButCancelStillDoes) {
    hl::RecordingVibration& device = hl::Vibration::Recording();
    VibrationOld::VibratePattern(1);
    ASSERT_TRUE(device.IsRunning(10.0)) << "a repeating pattern runs until cancelled";
    GameData::Vibration(0);

    // The first pattern has already been counted, so the checks compare against these values and
    // not against zero.
    const std::size_t requests = device.RequestCount();
    const std::size_t cancels = device.CancelCount();
    VibrationOld::Vibrate(500);
    VibrationOld::VibratePattern(1);
    VibrationOld::BoostVibratePattern(1);
    VibrationOld::BrakeGlassPattern();
    EXPECT_EQ(device.RequestCount(), requests);
    // Cancel must not depend on the setting, or a repeating pattern begun earlier could not be
    // stopped through this class while vibration is off.
    VibrationOld::Cancel();
    EXPECT_EQ(device.CancelCount(), cancels + 1);
    EXPECT_FALSE(device.IsRunning(10.0));
}

TEST_F(VibrationOldTest, ASingleVibrationPassesItsLengthAndTheDeviceIsAlwaysThere) {
    hl::test::TraceCapture trace;
    VibrationOld::Vibrate(300);
    const auto lines = trace.Events("vibrate");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ms"].get<long long>(), 300);
    EXPECT_TRUE(VibrationOld::HasVibrator());
}

}  // namespace
