#pragma once

#include <array>
#include <bitset>
#include <optional>

#include <SDL.h>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace app {

// Turns SDL's mouse, touch and keyboard events into the engine's input feed, between frames:
//   - the left mouse button is pointer -1 (Input::kMouse); mouse motion always updates the mouse
//     position, and moves the pointer while the button is held;
//   - touch-screen fingers get small ids from 0 up, the lowest free one at each press, so that the
//     game sees the finger ids a phone would give and never SDL's 64-bit ones;
//   - keys map onto platform/Key.h; repeats are dropped (the game sees a key held, not retyped).
// Positions are drawable pixels with the origin at the bottom left, like the input scripts.
// Mouse events that SDL synthesises from touches are ignored, so a finger is never also a mouse.
class DesktopInput {
public:
    static constexpr int kMaxFingers = 16;

    // Window size in SDL's window coordinates and the drawable's size in pixels; they differ on
    // high-DPI displays.
    void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) noexcept;

    // Feeds the event to hl::Input when it is input for the game; returns whether it was.
    bool Handle(const SDL_Event& event);

    // Releases every held key, the mouse button and all fingers (the window lost focus: their
    // releases would otherwise never arrive and the game would see them held for ever).
    void ReleaseAll();

    // --- mappings, public for tests ---
    [[nodiscard]] static std::optional<hl::Key> KeyFromSdl(SDL_Keycode key) noexcept;
    // A point in window coordinates (origin top left) to drawable pixels (origin bottom left).
    [[nodiscard]] hl::Vec2 WindowToScreen(float x, float y) const noexcept;
    // A touch point normalised to the window (0..1, origin top left) to drawable pixels.
    [[nodiscard]] hl::Vec2 TouchToScreen(float x, float y) const noexcept;
    [[nodiscard]] int HeldFingerCount() const noexcept;

private:
    struct Finger {
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        bool used = false;
    };
    // The game id of a held finger, or -1.
    [[nodiscard]] int FindFinger(SDL_TouchID device, SDL_FingerID finger) const noexcept;

    int windowWidth_ = 1, windowHeight_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    bool mouseHeld_ = false;
    std::array<Finger, kMaxFingers> fingers_{};
    std::bitset<hl::kKeyCount> keysHeld_;
};

}  // namespace app
