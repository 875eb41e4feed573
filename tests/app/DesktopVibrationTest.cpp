// The rumble back end's pattern timer, on SDL's timer thread. No controller is needed: the timing
// is the same whether or not a pad is there to rumble.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/desktop/DesktopVibration.h"

namespace app {
namespace {

using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

TEST(DesktopVibrationTest, APatternPlaysThroughOnceWithoutARepeat) {
    DesktopVibration vibration;
    const std::vector<long long> pattern{0, 40, 30, 40};
    vibration.Vibrate(pattern, -1);
    // The leading zero wait is skipped at once: the first rumble is playing.
    EXPECT_EQ(vibration.PatternIndex(), 2);
    EXPECT_TRUE(Eventually([&] { return vibration.PatternIndex() == -1; })) << "the pattern never ended";
}

TEST(DesktopVibrationTest, ARepeatingPatternGoesBackToItsRepeatIndexUntilCancelled) {
    DesktopVibration vibration;
    const std::vector<long long> pattern{100, 20, 20, 20};  // repeats from index 2: short cycles
    vibration.Vibrate(pattern, 2);
    std::vector<int> seen;
    const auto end = std::chrono::steady_clock::now() + 400ms;
    while (std::chrono::steady_clock::now() < end) {
        const int index = vibration.PatternIndex();
        if (seen.empty() || seen.back() != index) seen.push_back(index);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_NE(vibration.PatternIndex(), -1) << "a repeating pattern stopped by itself";
    // After the first pass the next entry is never the leading wait again.
    const auto firstRepeat = std::find(seen.begin(), seen.end(), 4);
    ASSERT_NE(firstRepeat, seen.end()) << "the first pass did not finish in 400 ms";
    EXPECT_EQ(std::count(firstRepeat, seen.end(), 1), 0);
    vibration.Cancel();
    EXPECT_EQ(vibration.PatternIndex(), -1);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(vibration.PatternIndex(), -1) << "the timer went on after the cancel";
}

TEST(DesktopVibrationTest, ANewRequestReplacesTheRunningPattern) {
    DesktopVibration vibration;
    const std::vector<long long> endless{0, 10, 10};
    vibration.Vibrate(endless, 0);
    std::this_thread::sleep_for(50ms);
    const std::vector<long long> single{500, 50};
    vibration.Vibrate(single, -1);
    EXPECT_EQ(vibration.PatternIndex(), 1);  // waiting out the new pattern's first 500 ms
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(vibration.PatternIndex(), 1) << "the old pattern's timer moved the new one on";
    vibration.Vibrate(30);  // a single length replaces a pattern too
    EXPECT_EQ(vibration.PatternIndex(), -1);
}

}  // namespace
}  // namespace app
