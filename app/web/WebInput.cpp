/*
 * Turns the browser's touch, mouse and key events into the engine's pointer and key feed.
 * Positions pass through ToScreen, which uses the sizes last given to SetGeometry, so those must
 * be current when an event arrives. What is down is remembered in finger slots, a mouse flag and a
 * set of held keys, so that ReleaseAll can end each press still open.
 */
#include "app/web/WebInput.h"

#include "platform/input/Input.h"

namespace app::web {

using hl::Input;

// A size of zero or less becomes 1, so that ToScreen never divides by zero.
void WebInput::SetGeometry(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) noexcept {
    cssWidth_ = cssWidth > 0.0 ? cssWidth : 1.0;
    cssHeight_ = cssHeight > 0.0 ? cssHeight : 1.0;
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
}

// Scales CSS pixels to canvas pixels and makes y count up from the bottom: with 400 by 300 CSS
// pixels on an 800 by 600 canvas, (100, 50) becomes (200, 500).
hl::Vec2 WebInput::ToScreen(double x, double y) const noexcept {
    const double px = x * pixelWidth_ / cssWidth_;
    const double py = static_cast<double>(pixelHeight_) - y * pixelHeight_ / cssHeight_;
    return {static_cast<float>(px), static_cast<float>(py)};
}

int WebInput::FindFinger(long identifier) const noexcept {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingers_[static_cast<std::size_t>(i)].used && fingers_[static_cast<std::size_t>(i)].identifier == identifier) return i;
    }
    return -1;
}

void WebInput::TouchStarted(long identifier, double x, double y) {
    if (FindFinger(identifier) >= 0) return;
    // The lowest free slot becomes the pointer id, whatever the browser's identifier is. With no
    // slot free the touch is dropped, and its later moves and end are ignored.
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.used) continue;
        f = {identifier, true};
        Input::FeedPointerDown(i, ToScreen(x, y));
        return;
    }
}

void WebInput::TouchMoved(long identifier, double x, double y) {
    if (const int id = FindFinger(identifier); id >= 0) Input::FeedPointerMove(id, ToScreen(x, y));
}

void WebInput::TouchEnded(long identifier, double x, double y) {
    const int id = FindFinger(identifier);
    if (id < 0) return;
    // The last position goes in before the release, so the pointer lifts where the finger did.
    Input::FeedPointerMove(id, ToScreen(x, y));
    Input::FeedPointerUp(id);
    fingers_[static_cast<std::size_t>(id)].used = false;
}

void WebInput::MouseButton(bool down, double x, double y) {
    const hl::Vec2 at = ToScreen(x, y);
    Input::FeedMousePosition(at);
    // Only a change of state feeds a press or release; a release without a held press just updates
    // the position.
    if (down && !mouseHeld_) Input::FeedPointerDown(Input::kMouse, at);
    if (!down && mouseHeld_) Input::FeedPointerUp(Input::kMouse);
    mouseHeld_ = down;
}

void WebInput::MouseMoved(double x, double y) {
    const hl::Vec2 at = ToScreen(x, y);
    Input::FeedMousePosition(at);
    if (mouseHeld_) Input::FeedPointerMove(Input::kMouse, at);
}

std::optional<hl::Key> WebInput::KeyFromCode(std::string_view code) noexcept {
    using hl::Key;
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
    }
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        // F12 gives 1 * 10 + 2 = 12, eleven keys past F1; F0, F05 and F13 match nothing.
        const int n = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        if (n >= 1 && n <= 12 && code[1] != '0') return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"Space", Key::Space},         {"Escape", Key::Escape},         {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},  {"Tab", Key::Tab},               {"Backspace", Key::Backspace},
        {"Home", Key::Home},           {"ContextMenu", Key::Menu},      {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},            {"ArrowDown", Key::Down},
        {"ShiftLeft", Key::LShift},    {"ShiftRight", Key::RShift},     {"ControlLeft", Key::LCtrl},
        {"ControlRight", Key::RCtrl},  {"BrowserBack", Key::Escape},    {"BrowserHome", Key::Home},
    };
    for (const Named& n : kNamed) {
        if (n.code == code) return n.key;
    }
    return std::nullopt;
}

bool WebInput::KeyChanged(std::string_view code, bool down, bool repeat) {
    const std::optional<hl::Key> key = KeyFromCode(code);
    if (!key) return false;
    const auto index = static_cast<std::size_t>(*key);
    // A repeat or an unchanged state still counts as handled, but feeds nothing.
    if (repeat || keysHeld_.test(index) == down) return true;
    keysHeld_.set(index, down);
    Input::FeedKey(*key, down);
    return true;
}

// Feeds a release for whatever is held and forgets it, so a touch end or key-up arriving later
// feeds no second one.
void WebInput::ReleaseAll() {
    for (std::size_t k = 0; k < keysHeld_.size(); ++k) {
        if (keysHeld_.test(k)) Input::FeedKey(static_cast<hl::Key>(k), false);
    }
    keysHeld_.reset();
    if (mouseHeld_) Input::FeedPointerUp(Input::kMouse);
    mouseHeld_ = false;
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.used) Input::FeedPointerUp(i);
        f.used = false;
    }
}

}  // namespace app::web
