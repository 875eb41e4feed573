/*
 * Checks vibration requests, traces the accepted ones and forwards them to the current back end.
 * One shared state holds the built-in recorder and a pointer to the back end in use, which starts
 * at that recorder and is never null.
 */
#include "platform/services/Vibration.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {

struct VibrationState {
    RecordingVibration recording;
    VibrationBackend* backend = &recording;
};

VibrationState& State() {
    static VibrationState state;
    return state;
}

// Empty when the pattern can be played; otherwise why not.
const char* PatternFault(std::span<const long long> pattern, int repeat) noexcept {
    if (pattern.empty()) return "the pattern is empty";
    long long total = 0;
    long long repeated = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] < 0) return "the pattern has a negative length";
        // Entries are known to be non-negative here, so repeated never exceeds total, and this one
        // overflow check covers both sums.
        if (__builtin_add_overflow(total, pattern[i], &total)) return "the pattern's lengths overflow";
        // The sign test must precede the cast, which would turn -1 into a huge index. For
        // [0,100,50,100] with repeat 2, repeated is 50 + 100 = 150.
        if (repeat >= 0 && i >= static_cast<std::size_t>(repeat)) repeated += pattern[i];
    }
    if (repeat < -1 || (repeat >= 0 && static_cast<std::size_t>(repeat) >= pattern.size())) {
        return "the repeat index is outside the pattern (-1 for none)";
    }
    // A part such as [100,0] with repeat 1 is refused here, though its total is above 0.
    if (repeat >= 0 && repeated == 0) return "the repeated part lasts 0 ms and would loop forever";
    return "";
}

std::string Describe(std::span<const long long> pattern, int repeat) {
    std::string text = "[";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(pattern[i]);
    }
    return text + "] repeat " + std::to_string(repeat);
}

}  // namespace

void Vibration::Vibrate(long long milliseconds) {
    if (milliseconds <= 0) {
        Debug::LogWarning("vibration of " + std::to_string(milliseconds) +
                          " ms refused: a length must be above 0");
        return;
    }
    Trace::Event("vibrate").Int("ms", milliseconds);
    State().backend->Vibrate(milliseconds);
}

void Vibration::Vibrate(std::span<const long long> pattern, int repeat) {
    if (const std::string_view fault = PatternFault(pattern, repeat); !fault.empty()) {
        Debug::LogWarning("vibration pattern " + Describe(pattern, repeat) +
                          " refused: " + std::string(fault));
        return;
    }
    Trace::Event("vibrate").IntArray("pattern", pattern).Int("repeat", repeat);
    State().backend->Vibrate(pattern, repeat);
}

void Vibration::Cancel() {
    Trace::Event("vibrate_cancel");
    State().backend->Cancel();
}

void Vibration::SetBackend(VibrationBackend* backend) {
    VibrationState& state = State();
    VibrationBackend* next = backend != nullptr ? backend : &state.recording;
    // Setting the back end already in use changes nothing, so a running vibration is not cut off.
    if (next == state.backend) return;
    // Goes straight to the old back end and not through Cancel, so a switch leaves no
    // vibrate_cancel line in the trace.
    state.backend->Cancel();
    state.backend = next;
}

VibrationBackend& Vibration::Backend() noexcept {
    return *State().backend;
}

RecordingVibration& Vibration::Recording() noexcept {
    return State().recording;
}

}  // namespace hl
