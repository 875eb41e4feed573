#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "app/desktop/DesktopFramePacer.h"

namespace app {
namespace {

TEST(DesktopFramePacerTest, VsyncServesTargetsTheRefreshRateDividesOtherwiseTheLimiterDoes) {
    struct Case {
        int target, refresh;
        bool vsyncBlocks;
        PacingPlan plan;
    };
    const Case cases[] = {
        {-1, 60, true, {1, 0.0}},          // as fast as the display paces it
        {60, 60, true, {1, 0.0}},
        {60, 59, true, {1, 0.0}},          // 59.94 Hz reported as 59
        {30, 60, true, {2, 0.0}},          // every other refresh
        {60, 144, true, {0, 1.0 / 60}},    // 144 is no multiple of 60
        {72, 144, true, {2, 0.0}},
        {90, 60, true, {0, 1.0 / 90}},     // faster than the display
        {60, 0, true, {1, 0.0}},           // no refresh rate reported: taken as 60
        {-1, 75, false, {0, 1.0 / 75}},    // vsync does not block: sleep at the refresh rate
        {30, 60, false, {0, 2.0 / 60}},
        {50, 60, false, {0, 1.0 / 50}},
        {12, 60, true, {0, 1.0 / 12}},     // beyond the swap intervals drivers offer
    };
    for (const Case& c : cases) {
        const PacingPlan plan = DesktopFramePacer::Choose(c.target, c.refresh, c.vsyncBlocks);
        EXPECT_EQ(plan.swapInterval, c.plan.swapInterval) << c.target << " fps at " << c.refresh << " Hz";
        EXPECT_DOUBLE_EQ(plan.limiterPeriod, c.plan.limiterPeriod) << c.target << " fps at " << c.refresh << " Hz";
    }
}

TEST(DesktopFramePacerTest, ACapLowersTheTargetAndIsKeptBySleepingWithVsyncOff) {
    const struct {
        int target, cap, expected;
    } targets[] = {{-1, 0, -1}, {60, 0, 60}, {-1, 30, 30}, {60, 30, 30}, {144, 30, 30}, {24, 30, 24}};
    for (const auto& t : targets) {
        EXPECT_EQ(DesktopFramePacer::CappedTarget(t.target, t.cap), t.expected) << t.target << " capped at " << t.cap;
    }
    // 30 on a 60 Hz display would be every other refresh; capped, the limiter keeps it instead.
    EXPECT_EQ(DesktopFramePacer::Choose(30, 60, true, true), (PacingPlan{0, 1.0 / 30}));
    EXPECT_EQ(DesktopFramePacer::Choose(30, 30, true, true), (PacingPlan{1, 0.0})) << "a cap at the display's rate is vsync";

    DesktopFramePacer pacer;
    (void)pacer.BeginFrame(-1, 60, 30);
    EXPECT_EQ(pacer.Plan(), (PacingPlan{0, 1.0 / 30})) << "a menu";
    (void)pacer.BeginFrame(-1, 60, 0);
    EXPECT_EQ(pacer.Plan(), (PacingPlan{1, 0.0})) << "the cap lifted in a run: vsync at the display's rate";
}

TEST(DesktopFramePacerTest, VsyncThatDoesNotBlockIsReplacedByTheLimiter) {
    DesktopFramePacer pacer;
    (void)pacer.BeginFrame(60, 60);
    ASSERT_EQ(pacer.Plan().swapInterval, 1);
    // Frames at the refresh rate: vsync works.
    for (std::size_t i = 0; i < DesktopFramePacer::kVsyncProbeFrames; ++i) pacer.ObserveVsyncFrame(1.0 / 60);
    EXPECT_TRUE(pacer.VsyncBlocks());
    // A slow frame or two among fast ones does not hide it; a run of fast ones gives vsync up.
    for (std::size_t i = 0; i < DesktopFramePacer::kVsyncProbeFrames; ++i) pacer.ObserveVsyncFrame(i < 3 ? 0.05 : 0.001);
    EXPECT_FALSE(pacer.VsyncBlocks());
    EXPECT_EQ(pacer.Plan().swapInterval, 0);
    EXPECT_DOUBLE_EQ(pacer.Plan().limiterPeriod, 1.0 / 60);
}

TEST(DesktopFramePacerTest, AWindowThatRefusesTheSwapIntervalIsPacedBySleeping) {
    DesktopFramePacer pacer;
    (void)pacer.BeginFrame(-1, 120);
    pacer.VsyncUnavailable();
    EXPECT_EQ(pacer.Plan().swapInterval, 0);
    EXPECT_DOUBLE_EQ(pacer.Plan().limiterPeriod, 1.0 / 120);
    // A later change of target keeps to sleeping.
    (void)pacer.BeginFrame(60, 120);
    EXPECT_EQ(pacer.Plan().swapInterval, 0);
    EXPECT_DOUBLE_EQ(pacer.Plan().limiterPeriod, 1.0 / 60);
}

TEST(DesktopFramePacerTest, FrameTimesComeFromTheClockWithinSaneBounds) {
    DesktopFramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(50, 60), 1.0 / 50);  // the first frame has no previous one
    const double immediate = pacer.BeginFrame(50, 60);
    EXPECT_GE(immediate, DesktopFramePacer::kMinFrameTime);
    EXPECT_LT(immediate, 0.5);
}

TEST(DesktopFramePacerTest, TheLimiterSleepsRatherThanSpins) {
    // The way a paused game runs: no work at all in each frame. The limiter must give the time back.
    DesktopFramePacer pacer;
    constexpr int kFrames = 12;
    constexpr int kTarget = 100;  // no multiple of the refresh rate: the limiter paces
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    double total = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        total += pacer.BeginFrame(kTarget, 60);
        ASSERT_GT(pacer.Plan().limiterPeriod, 0.0);
        pacer.EndFrame();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_GE(wall, (kFrames - 1) * 1.0 / kTarget * 0.9) << "the limiter did not hold the frames back";
    EXPECT_LT(cpu, wall * 0.5) << "the limiter spent the wait on the processor";
    EXPECT_GT(total, 0.0);
}

}  // namespace
}  // namespace app
