#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace app::web {

// Turns the page's touch, mouse and key events (emscripten's html5 events) into the engine's input
// feed, as the desktop host does with SDL's:
//   - the left mouse button is pointer -1 (Input::kMouse); mouse motion moves the mouse position
//     and, while the button is held, the pointer;
//   - each finger on the canvas gets a small id from 0 up, the lowest free one at each press;
//   - keys map onto platform/Key.h by their physical code ("KeyA", "ArrowLeft", ...); repeats
//     are dropped.
// Event positions are CSS pixels from the canvas's top left; the game gets canvas pixels from the
// bottom left, like the input scripts.
class WebInput {
public:
    static constexpr int kMaxFingers = 16;

    // The canvas's size on the page (CSS pixels) and its drawing buffer's (pixels).
    void SetGeometry(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) noexcept;

    void TouchStarted(long identifier, double x, double y);
    void TouchMoved(long identifier, double x, double y);
    void TouchEnded(long identifier, double x, double y);
    void MouseButton(bool down, double x, double y);
    void MouseMoved(double x, double y);
    // Returns whether the game takes the key (the page then keeps the browser from acting on it).
    bool KeyChanged(std::string_view code, bool down, bool repeat);
    // The page lost focus or was hidden: held keys, the button and fingers would never see their
    // releases.
    void ReleaseAll();

    [[nodiscard]] static std::optional<hl::Key> KeyFromCode(std::string_view code) noexcept;
    [[nodiscard]] hl::Vec2 ToScreen(double x, double y) const noexcept;

private:
    struct Finger {
        long identifier = 0;
        bool used = false;
    };
    [[nodiscard]] int FindFinger(long identifier) const noexcept;

    double cssWidth_ = 1.0, cssHeight_ = 1.0;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    bool mouseHeld_ = false;
    std::array<Finger, kMaxFingers> fingers_{};
    std::bitset<hl::kKeyCount> keysHeld_;
};

}  // namespace app::web
