#pragma once

// The keyboard and a game controller as a finger on the touch field. A held lean key gives a
// steady drag: the left arrow or A drags left, the right arrow or D right, at kPixelsPerSecond of
// game time (nothing while the game stands still); a controller's left stick drags at that rate
// times its deflection, so a light push leans gently. Both together add up, within the one rate.
//
// The rate is what a quick finger does: at the slackline's sensitivity it turns the lean about
// twice as fast as the strongest push of the bird or the wind, so taps keep the walker upright, and
// it swings the zipline rider across in well under a second.
class KeyLean {
public:
    KeyLean() = delete;

    static constexpr float kPixelsPerSecond = 600.0f;

    // -1 (full left) to 1 (full right); 0 when nothing leans (or left and right cancel out).
    [[nodiscard]] static float Direction() noexcept;
    [[nodiscard]] static bool Held() noexcept { return Direction() != 0.0f; }
    // The drag of this frame, in screen pixels.
    [[nodiscard]] static float DragThisFrame() noexcept;
};
