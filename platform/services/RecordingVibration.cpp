#include "platform/services/RecordingVibration.h"

#include <cmath>

#include "platform/core/Time.h"

namespace hl {

namespace {
// NOTE: game time is a sum of float frame times; this keeps a vibration of 30 ms started at 0.1 s
// from still counting as on at 0.13 s because of rounding.
constexpr double kToleranceMs = 1e-6;
}  // namespace

RecordingVibration::RecordingVibration() {
    pattern_.reserve(kPatternReserve);
}

void RecordingVibration::Vibrate(long long milliseconds) {
    kind_ = Kind::Single;
    start_ = Time::TimeAsDouble();
    milliseconds_ = milliseconds;
    ++requests_;
}

void RecordingVibration::Vibrate(std::span<const long long> pattern, int repeat) {
    kind_ = Kind::Pattern;
    start_ = Time::TimeAsDouble();
    pattern_.assign(pattern.begin(), pattern.end());
    repeat_ = repeat;
    ++requests_;
}

void RecordingVibration::Cancel() {
    kind_ = Kind::None;
    ++cancels_;
}

RecordingVibration::Phase RecordingVibration::PhaseAt(double atTime) const noexcept {
    if (kind_ == Kind::None || atTime < start_) return {true, false};
    double elapsed = (atTime - start_) * 1000.0 + kToleranceMs;
    if (kind_ == Kind::Single) {
        const bool on = elapsed < static_cast<double>(milliseconds_);
        return {!on, on};
    }
    const std::size_t n = pattern_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto length = static_cast<double>(pattern_[i]);
        if (elapsed < length) return {false, i % 2 == 1};
        elapsed -= length;
    }
    if (repeat_ < 0) return {true, false};
    const auto from = static_cast<std::size_t>(repeat_);
    double cycle = 0.0;
    for (std::size_t i = from; i < n; ++i) cycle += static_cast<double>(pattern_[i]);
    // Vibration refuses repeated parts of 0 ms; one handed in directly never turns the motor on.
    if (!(cycle > 0.0)) return {false, false};
    elapsed = std::fmod(elapsed, cycle);
    for (std::size_t i = from; i < n; ++i) {
        const auto length = static_cast<double>(pattern_[i]);
        if (elapsed < length) return {false, i % 2 == 1};
        elapsed -= length;
    }
    return {false, false};
}

bool RecordingVibration::IsVibrating(double atTime) const noexcept {
    return PhaseAt(atTime).on;
}

bool RecordingVibration::IsVibratingNow() const noexcept {
    return IsVibrating(Time::TimeAsDouble());
}

bool RecordingVibration::IsRunning(double atTime) const noexcept {
    return !PhaseAt(atTime).ended;
}

}  // namespace hl
