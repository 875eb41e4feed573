#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/services/VibrationBackend.h"

namespace hl {

// The headless and test back end: no device, but the current request is played on the game clock
// (Time::TimeAsDouble at the moment of the request), so tests can ask whether the device would be
// vibrating at a given moment. It remembers only the current request: asking about a time before it
// began says false. Requests of up to kPatternReserve entries are kept without allocating.
class RecordingVibration final : public VibrationBackend {
public:
    static constexpr std::size_t kPatternReserve = 32;

    RecordingVibration();

    void Vibrate(long long milliseconds) override;
    void Vibrate(std::span<const long long> pattern, int repeat) override;
    void Cancel() override;

    // Whether the motor runs at game time `atTime` (seconds) under the current request.
    [[nodiscard]] bool IsVibrating(double atTime) const noexcept;
    [[nodiscard]] bool IsVibratingNow() const noexcept;
    // Whether the current request still plays at `atTime`: within a single vibration or a pattern's
    // one pass, or a repeating pattern that nothing has cancelled or replaced.
    [[nodiscard]] bool IsRunning(double atTime) const noexcept;
    // Requests received since the start (vibrations and patterns; cancels apart).
    [[nodiscard]] std::size_t RequestCount() const noexcept { return requests_; }
    [[nodiscard]] std::size_t CancelCount() const noexcept { return cancels_; }

private:
    enum class Kind { None, Single, Pattern };

    // Where the current request is at `atTime`: whether it has ended, and if not, whether the motor runs.
    struct Phase {
        bool ended;
        bool on;
    };
    [[nodiscard]] Phase PhaseAt(double atTime) const noexcept;

    Kind kind_ = Kind::None;
    double start_ = 0.0;  // game seconds
    long long milliseconds_ = 0;
    std::vector<long long> pattern_;
    int repeat_ = -1;
    std::size_t requests_ = 0;
    std::size_t cancels_ = 0;
};

}  // namespace hl
