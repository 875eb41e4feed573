/*
 * Passes vibration requests on to the platform while the setting allows them. The three pattern
 * methods go through the span overload of Vibrate, so the gate sits in the two overloads alone.
 * Cancel goes around it, so a pattern can still be stopped after the setting is turned off.
 */
#include "shell/audio/VibrationOld.h"

#include <array>

#include "platform/services/Vibration.h"
#include "shell/flow/GameData.h"

bool VibrationOld::Allowed() {
    return GameData::Vibration() != 0.0f;
}

void VibrationOld::Vibrate(long long milliseconds) {
    if (!Allowed()) return;
    hl::Vibration::Vibrate(milliseconds);
}

void VibrationOld::Vibrate(std::span<const long long> pattern, int repeat) {
    if (!Allowed()) return;
    hl::Vibration::Vibrate(pattern, repeat);
}

// Each call builds its own array, so a caller can never change a pattern for the next one.
void VibrationOld::VibratePattern(int repeat) {
    const auto pattern = std::to_array(kRidePattern);
    Vibrate(pattern, repeat);
}

void VibrationOld::BoostVibratePattern(int repeat) {
    const auto pattern = std::to_array(kBoostPattern);
    Vibrate(pattern, repeat);
}

void VibrationOld::BrakeGlassPattern() {
    const auto pattern = std::to_array(kBrakeGlassPattern);
    Vibrate(pattern, kBrakeGlassRepeat);
}

void VibrationOld::Cancel() {
    hl::Vibration::Cancel();
}
