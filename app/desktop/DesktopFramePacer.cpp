/*
 * Times the desktop frame loop on a steady clock. BeginFrame measures the period since its last
 * call, hands it to ObserveVsyncFrame while a swap interval is planned, and calls Replan when the
 * target, cap or refresh rate differs; EndFrame then sleeps to a running deadline when the plan
 * has a limiter period. The two must alternate, because EndFrame counts from the start time
 * BeginFrame stored. Once vsync is found not to block, Replan turns the swap interval into a sleep
 * period.
 */
#include "app/desktop/DesktopFramePacer.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace app {

namespace {
constexpr int kUnknownRefreshHz = 60;
}  // namespace

int DesktopFramePacer::CappedTarget(int targetFps, int capFps) noexcept {
    if (capFps <= 0) return targetFps;
    if (targetFps <= 0) return capFps;
    return std::min(targetFps, capFps);
}

PacingPlan DesktopFramePacer::Choose(int targetFps, int refreshHz, bool vsyncBlocks, bool capped) noexcept {
    const int refresh = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
    if (capped && targetFps > 0 && targetFps < refresh) return {0, 1.0 / targetFps};
    int interval = 0;
    if (targetFps <= 0) {
        interval = 1;
    } else {
        // At 60 Hz a target of 30 matches at n = 2, while 45 is 15 away at n = 1 and 30 away at n
        // = 2, so it ends with no interval.
        for (int n = 1; n <= kMaxSwapInterval; ++n) {
            if (std::abs(refresh - n * targetFps) <= 1) {
                interval = n;
                break;
            }
        }
    }
    if (interval > 0 && vsyncBlocks) return {interval, 0.0};
    // Sleeps for the period vsync would have given, not 1 / targetFps: a target of 30 on a 59 Hz
    // display waits 2/59 s.
    if (interval > 0) return {0, static_cast<double>(interval) / refresh};
    return {0, 1.0 / targetFps};
}

void DesktopFramePacer::Replan() noexcept {
    const int target = CappedTarget(targetFps_, capFps_);
    const PacingPlan next = Choose(target, refreshHz_, vsyncBlocks_, target != targetFps_);
    if (planned_ && next == plan_) return;
    // A deadline built on the old period is dropped, so EndFrame starts a new one from the current
    // frame.
    if (next.limiterPeriod != plan_.limiterPeriod) limiterArmed_ = false;
    if (next.swapInterval != plan_.swapInterval) probeCount_ = 0;
    plan_ = next;
    planned_ = true;
}

void DesktopFramePacer::VsyncUnavailable() noexcept {
    vsyncBlocks_ = false;
    Replan();
}

void DesktopFramePacer::ObserveVsyncFrame(double seconds) noexcept {
    if (!vsyncBlocks_ || plan_.swapInterval <= 0) return;
    probe_[probeCount_++] = seconds;
    if (probeCount_ < probe_.size()) return;
    probeCount_ = 0;
    std::array<double, kVsyncProbeFrames> sorted = probe_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    const int refresh = refreshHz_ > 0 ? refreshHz_ : kUnknownRefreshHz;
    const double expected = static_cast<double>(plan_.swapInterval) / refresh;
    // At 60 Hz with interval 1, expected is 16.7 ms, so a median under 10 ms means vsync is not
    // holding frames back.
    if (median < expected * kVsyncIneffectiveRatio) {
        vsyncBlocks_ = false;
        Replan();
    }
}

double DesktopFramePacer::BeginFrame(int targetFps, int refreshHz, int capFps) noexcept {
    const Clock::time_point now = Clock::now();
    double dt = 0.0;
    if (started_) {
        dt = std::chrono::duration<double>(now - previousStart_).count();
        // The period just measured belongs to the plan that paced it.
        if (plan_.swapInterval > 0) ObserveVsyncFrame(dt);
    } else {
        const int refresh = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
        const int target = CappedTarget(targetFps, capFps);
        dt = 1.0 / (target > 0 ? target : refresh);
        started_ = true;
    }
    previousStart_ = now;
    frameStart_ = now;
    if (!planned_ || targetFps != targetFps_ || refreshHz != refreshHz_ || capFps != capFps_) {
        targetFps_ = targetFps;
        refreshHz_ = refreshHz;
        capFps_ = capFps;
        Replan();
    }
    return std::clamp(dt, kMinFrameTime, kMaxFrameTime);
}

void DesktopFramePacer::EndFrame() noexcept {
    const Clock::time_point now = Clock::now();
    lastBusy_ = std::chrono::duration<double>(now - frameStart_).count();
    if (plan_.limiterPeriod <= 0.0) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan_.limiterPeriod));
    if (!limiterArmed_) {
        deadline_ = frameStart_ + period;
        limiterArmed_ = true;
    }
    // More than a frame behind: start counting again from now rather than rushing to catch up.
    if (deadline_ + period < now) deadline_ = now;
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    // Steps from the deadline rather than the wake-up time, so a late wake-up shortens the next
    // sleep instead of adding drift.
    deadline_ += period;
}

}  // namespace app
