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
//   - keys map onto platform/Key.h; repeats are dropped (the game sees a key held, not retyped);
//   - a game controller plays the keys a keyboard player would press: the D-pad is the arrow
//     keys, A is Return (the focused button), B and Start are Escape (pause, back), X is Space
//     (the jump); its left stick is the engine's stick, past a small dead zone. A key held on both
//     the keyboard and the pad is released when the last of them lets go.
// Positions are drawable pixels with the origin at the bottom left, like the input scripts.
// Mouse events that SDL synthesises from touches are ignored, so a finger is never also a mouse.
class DesktopInput {
public:
    static constexpr int kMaxFingers = 16;
    static constexpr float kStickDeadZone = 0.2f;  // of full deflection; the rest is rescaled to 0..1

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
    [[nodiscard]] static std::optional<hl::Key> KeyFromPadButton(Uint8 button) noexcept;
    // An SDL axis value (-32768..32767) as a deflection in -1..1 with the dead zone taken out.
    [[nodiscard]] static float StickFromAxis(Sint16 value) noexcept;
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
    // A key of the keyboard (pad false) or the pad went down or up; feeds the change the game sees.
    bool SetKey(hl::Key key, bool pad, bool down);

    int windowWidth_ = 1, windowHeight_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    bool mouseHeld_ = false;
    std::array<Finger, kMaxFingers> fingers_{};
    std::bitset<hl::kKeyCount> keysHeld_;
    std::bitset<hl::kKeyCount> padHeld_;
    hl::Vec2 stick_{0.0f};
};

}  // namespace app
