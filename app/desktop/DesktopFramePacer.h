#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace app {

// How a frame rate is kept: by the display's vertical sync (a swap interval of one frame every n
// refreshes), or by sleeping until the next frame is due. Both can be off (run as fast as possible).
struct PacingPlan {
    int swapInterval = 0;      // 0: no vsync; n: present every n-th refresh
    double limiterPeriod = 0;  // seconds between frames kept by sleeping; 0: no limiter

    friend bool operator==(const PacingPlan&, const PacingPlan&) = default;
};

// Paces the desktop frame loop and measures real frame times on a monotonic clock.
//
// The target frame rate (Application::TargetFrameRate, -1 = as fast as the display paces it) is
// met with vsync when the refresh rate is a whole multiple of it (within 1 Hz: displays report
// 59 or 60 for 59.94), otherwise with a sleep-based limiter. Vsync that does not actually block
// (a virtual X server, a compositor that drops the swap interval) is detected from the measured
// frame times and replaced by the limiter, so the loop never spins, paused game or not.
class DesktopFramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kMaxSwapInterval = 4;
    static constexpr double kMaxFrameTime = 1.0;   // seconds; a longer stall (suspend, debugger) counts as this
    static constexpr double kMinFrameTime = 1e-4;  // seconds; two frames never share a time stamp
    static constexpr std::size_t kVsyncProbeFrames = 20;
    // Vsync counts as not blocking when frames come this much faster than it should pace them.
    static constexpr double kVsyncIneffectiveRatio = 0.6;

    // The plan for a target frame rate on a display of `refreshHz` (<= 0: unknown, taken as 60).
    // A `capped` rate (one the game lowered to save power) below the display's is kept by sleeping
    // with vsync off, which costs less than waiting for every other refresh in the driver.
    [[nodiscard]] static PacingPlan Choose(int targetFps, int refreshHz, bool vsyncBlocks, bool capped = false) noexcept;
    // The frame rate to keep: the target, lowered to the cap when there is one (Application's
    // FrameRateCap, 0: none). A target of -1 (the display's rate) under a cap is the cap.
    [[nodiscard]] static int CappedTarget(int targetFps, int capFps) noexcept;

    // Call once per frame before the game runs: re-plans when the target, the cap or the refresh
    // rate changed and returns the real time since the previous call, in seconds
    // (kMinFrameTime..kMaxFrameTime).
    [[nodiscard]] double BeginFrame(int targetFps, int refreshHz, int capFps = 0) noexcept;
    // Call once per frame after presenting: records how long the frame took (LastBusyTime) and
    // sleeps until the next frame is due when the limiter is on.
    void EndFrame() noexcept;

    // Swap interval the window should use now; the runner applies it when it changes.
    [[nodiscard]] const PacingPlan& Plan() const noexcept { return plan_; }
    // The window could not set the swap interval: pace by sleeping instead.
    void VsyncUnavailable() noexcept;
    [[nodiscard]] bool VsyncBlocks() const noexcept { return vsyncBlocks_; }
    // Seconds from BeginFrame to EndFrame of the last frame, before any limiter sleep.
    [[nodiscard]] double LastBusyTime() const noexcept { return lastBusy_; }

    // Feeds one measured frame period while vsync is on. Every kVsyncProbeFrames periods the median
    // is compared with what vsync should give; once vsync is found not to block, the limiter takes
    // over for the rest of the run. BeginFrame calls it; tests feed it directly.
    void ObserveVsyncFrame(double seconds) noexcept;

private:
    void Replan() noexcept;

    PacingPlan plan_{};
    int targetFps_ = 0;
    int refreshHz_ = 0;
    int capFps_ = 0;
    bool planned_ = false;
    bool vsyncBlocks_ = true;
    bool started_ = false;
    Clock::time_point frameStart_{};
    Clock::time_point previousStart_{};
    Clock::time_point deadline_{};
    bool limiterArmed_ = false;
    double lastBusy_ = 0.0;
    std::array<double, kVsyncProbeFrames> probe_{};
    std::size_t probeCount_ = 0;
};

}  // namespace app
