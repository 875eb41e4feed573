#pragma once

#include <span>

#include "platform/services/RecordingVibration.h"
#include "platform/services/VibrationBackend.h"

namespace hl {

// The game's way to the vibration motor. Requests are checked here, written to the trace and handed
// to the current back end (by default the built-in RecordingVibration; the desktop front-end sets a
// rumble back end). Trace lines, whatever the back end:
//     {"frame":40,"t":0.66,"ev":"vibrate","ms":30}
//     {"frame":41,"t":0.68,"ev":"vibrate","pattern":[0,100,50,100],"repeat":1}
//     {"frame":90,"t":1.5,"ev":"vibrate_cancel"}
// A request that cannot be played (a length of 0 or less; an empty pattern, a negative entry, a
// repeat index outside -1..size-1, a repeated part of 0 ms, or lengths that overflow) is refused with
// a log line and leaves the running vibration as it was. Main thread only.
class Vibration {
public:
    Vibration() = delete;

    static void Vibrate(long long milliseconds);
    static void Vibrate(std::span<const long long> pattern, int repeat);
    static void Cancel();

    // nullptr: back to the built-in recording back end. The old back end is cancelled first, so a
    // pad does not go on rumbling. A back end must be unset before it is destroyed.
    static void SetBackend(VibrationBackend* backend);
    [[nodiscard]] static VibrationBackend& Backend() noexcept;
    // The built-in back end, whether or not it is the current one.
    [[nodiscard]] static RecordingVibration& Recording() noexcept;
};

}  // namespace hl
