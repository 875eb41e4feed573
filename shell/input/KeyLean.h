#pragma once

// The keyboard and a game controller as a finger on the touch field. A held lean key gives a
// steady drag: the left arrow or A drags left, the right arrow or D right, at kPixelsPerSecond of
// game time (nothing while the game stands still); a controller's left stick drags at that rate
// times its deflection, so a light push leans gently. Both together add up, within the one rate.
//
// The rate is in the touch field's reference pixels (0.4 of a screen's shorter side a second), so
// keys lean alike on every screen. It is what a quick finger does: where a third of the shorter
// side is a full lean, it leans 1.2 a second, about twice as fast as the strongest push of the bird
// or the wind, so taps keep the walker upright, and it swings the zipline rider across in under a
// second.
class KeyLean {
public:
    KeyLean() = delete;

    static constexpr float kPixelsPerSecond = 432.0f;

    // -1 (full left) to 1 (full right); 0 when nothing leans (or left and right cancel out).
    [[nodiscard]] static float Direction() noexcept;
    [[nodiscard]] static bool Held() noexcept { return Direction() != 0.0f; }
    // The drag of this frame, in the touch field's reference pixels.
    [[nodiscard]] static float DragThisFrame() noexcept;
};
