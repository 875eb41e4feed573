#pragma once

#include <span>

namespace hl {

// What makes the device vibrate (a phone's vibrator, a game controller's rumble). Requests reach it
// already checked by Vibration: a length above 0; a pattern that is not empty, has no negative entry,
// a repeat index of -1 or inside the pattern, and a repeated part longer than 0 ms.
//
// Semantics are the phone vibrator's: a new request replaces the running one. A pattern alternates
// wait and vibrate lengths in milliseconds, starting with a wait (even indices are waits, odd ones
// vibrations); at its end it jumps back to index `repeat` and goes on until cancelled or replaced,
// or, with repeat -1, plays once.
class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    virtual void Vibrate(long long milliseconds) = 0;
    virtual void Vibrate(std::span<const long long> pattern, int repeat) = 0;
    virtual void Cancel() = 0;
};

}  // namespace hl
