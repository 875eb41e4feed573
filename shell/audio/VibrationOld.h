#pragma once

#include <span>

// The game's vibrations, gated by the vibration setting, with the game's three patterns. Patterns
// alternate wait and vibrate lengths in milliseconds, beginning with a wait; a repeat index of 1
// (what every caller passes) repeats the pattern from its second entry until Cancel or another
// request replaces it.
class VibrationOld {
public:
    VibrationOld() = delete;

    static constexpr long long kRidePattern[] = {40, 30, 0, 40, 15, 10};
    static constexpr long long kBoostPattern[] = {80, 40, 20, 80, 30, 20};
    // Two short cracks, played once. NOTE: written as wait 50, buzz 0, wait 30 and repeated from
    // index 1, a smash would never buzz at all and would silence the ride's pattern for good; the
    // zipline brings the ride's pattern back itself a moment later.
    static constexpr long long kBrakeGlassPattern[] = {0, 50, 30, 30};
    static constexpr int kBrakeGlassRepeat = -1;

    // One vibration; nothing when vibration is off.
    static void Vibrate(long long milliseconds);
    // A pattern repeated from index `repeat` (-1: once); nothing when vibration is off.
    static void Vibrate(std::span<const long long> pattern, int repeat);

    // The zipline ride's pattern.
    static void VibratePattern(int repeat);
    // The pattern while a boost runs.
    static void BoostVibratePattern(int repeat);
    // A pane of glass smashed: two short cracks, once.
    static void BrakeGlassPattern();

    // True without asking the device.
    [[nodiscard]] static bool HasVibrator() noexcept { return true; }
    // Stops any vibration or pattern in progress, whatever the setting.
    static void Cancel();

private:
    [[nodiscard]] static bool Allowed();
};
