/*
 * Translates SDL events into calls on hl::Input, keeping its own record of what is held. Handle
 * picks the event type, maps the key, button or position with the small conversion functions, and
 * feeds a change only when it differs from that record, so presses and releases reach the game in
 * pairs. ReleaseAll ends whatever the record still shows as held and clears it. SetGeometry has to
 * run before positions mean anything, since both sizes start at 1 by 1.
 */
#include "app/desktop/DesktopInput.h"

#include <cmath>

#include "platform/input/Input.h"

namespace app {

void DesktopInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) noexcept {
    // Sizes of zero or less become 1, which keeps WindowToScreen from dividing by zero.
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : 1;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : 1;
}

// With an 800x600 window on a 1600x1200 drawable both scales are 2, so the point (10, 0) becomes
// (20, 1199) and (10, 599) becomes (20, 1).
hl::Vec2 DesktopInput::WindowToScreen(float x, float y) const noexcept {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // NOTE: the top pixel row is drawable height - 1, the bottom row 0, as on a phone.
    return {x * sx, static_cast<float>(drawableHeight_ - 1) - y * sy};
}

hl::Vec2 DesktopInput::TouchToScreen(float x, float y) const noexcept {
    return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

std::optional<hl::Key> DesktopInput::KeyFromSdl(SDL_Keycode key) noexcept {
    using hl::Key;
    // These three ranges add an offset to the first key, so hl::Key must keep its letters, digits
    // and F1 to F12 in unbroken runs in SDL's order; a key inserted between them would shift the
    // mapping.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back button reads as Escape
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_HOME:
        case SDLK_AC_HOME: return Key::Home;
        case SDLK_APPLICATION:  // the keyboard's context-menu key
        case SDLK_MENU: return Key::Menu;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LShift;
        case SDLK_RSHIFT: return Key::RShift;
        case SDLK_LCTRL: return Key::LCtrl;
        case SDLK_RCTRL: return Key::RCtrl;
        default: return std::nullopt;
    }
}

std::optional<hl::Key> DesktopInput::KeyFromPadButton(Uint8 button) noexcept {
    using hl::Key;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_A: return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_X: return Key::Space;
        default: return std::nullopt;
    }
}

float DesktopInput::StickFromAxis(Sint16 value) noexcept {
    // The negative side of the axis reaches one step further than the positive, so each has its
    // own divisor and both ends come out at exactly 1 in size.
    const float raw = value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
    // Rescaling makes the output grow from 0 at the edge of the dead zone instead of jumping to
    // 0.2: half deflection gives (0.5 - 0.2) / 0.8 = 0.375.
    const float magnitude = (std::fabs(raw) - kStickDeadZone) / (1.0f - kStickDeadZone);
    if (magnitude <= 0.0f) return 0.0f;
    return raw < 0.0f ? -std::fmin(magnitude, 1.0f) : std::fmin(magnitude, 1.0f);
}

// Keyboard and pad have separate bitsets, and the game is fed only when their union changes. If
// Left is held on the keyboard and then pressed on the D-pad, nothing is fed; letting go of one
// feeds nothing either, and letting go of the second feeds the release. The result is true
// whenever this device's own state changed, even if nothing was fed.
bool DesktopInput::SetKey(hl::Key key, bool pad, bool down) {
    const auto index = static_cast<std::size_t>(key);
    std::bitset<hl::kKeyCount>& own = pad ? padHeld_ : keysHeld_;
    if (down == own.test(index)) return false;  // a repeat, or a release never pressed
    const bool wasHeld = keysHeld_.test(index) || padHeld_.test(index);
    own.set(index, down);
    const bool isHeld = keysHeld_.test(index) || padHeld_.test(index);
    if (wasHeld != isHeld) hl::Input::FeedKey(key, isHeld);
    return true;
}

int DesktopInput::FindFinger(SDL_TouchID device, SDL_FingerID finger) const noexcept {
    for (int i = 0; i < kMaxFingers; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        // The finger id is compared together with its device, so equal ids on two touch devices
        // stay two fingers.
        if (f.used && f.device == device && f.finger == finger) return i;
    }
    return -1;
}

int DesktopInput::HeldFingerCount() const noexcept {
    int count = 0;
    for (const Finger& f : fingers_) count += f.used ? 1 : 0;
    return count;
}

bool DesktopInput::Handle(const SDL_Event& event) {
    using hl::Input;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const hl::Vec2 at = WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // Fed before the held checks, so the position is current when the press arrives, and
            // it is updated even by a press or release that is then dropped.
            Input::FeedMousePosition(at);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (mouseHeld_) return false;
                mouseHeld_ = true;
                Input::FeedPointerDown(Input::kMouse, at);
            } else {
                // A release with no recorded press is dropped, as when ReleaseAll already ended
                // the press.
                if (!mouseHeld_) return false;
                mouseHeld_ = false;
                Input::FeedPointerUp(Input::kMouse);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            const hl::Vec2 at = WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Input::FeedMousePosition(at);
            if (mouseHeld_) Input::FeedPointerMove(Input::kMouse, at);
            return true;
        }
        case SDL_FINGERDOWN: {
            // A second press of a finger already held is ignored, otherwise it would take another
            // slot and the first would never be freed.
            if (FindFinger(event.tfinger.touchId, event.tfinger.fingerId) >= 0) return false;
            // The slot index is the id the game sees. With fingers 0 and 1 down, lifting 0 frees
            // its slot, and the next press becomes 0 again while 1 keeps its id.
            for (int i = 0; i < kMaxFingers; ++i) {
                Finger& f = fingers_[static_cast<std::size_t>(i)];
                if (f.used) continue;
                f = {event.tfinger.touchId, event.tfinger.fingerId, true};
                Input::FeedPointerDown(i, TouchToScreen(event.tfinger.x, event.tfinger.y));
                return true;
            }
            return false;  // more fingers than a phone tracks: the extra ones are not seen
        }
        case SDL_FINGERMOTION: {
            const int id = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            if (id < 0) return false;
            Input::FeedPointerMove(id, TouchToScreen(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            if (id < 0) return false;
            // The last position first, so the release happens where the finger left the glass.
            Input::FeedPointerMove(id, TouchToScreen(event.tfinger.x, event.tfinger.y));
            Input::FeedPointerUp(id);
            fingers_[static_cast<std::size_t>(id)].used = false;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<hl::Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key) return false;
            return SetKey(*key, false, event.type == SDL_KEYDOWN);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::optional<hl::Key> key = KeyFromPadButton(event.cbutton.button);
            if (!key) return false;
            return SetKey(*key, true, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        case SDL_CONTROLLERAXISMOTION: {
            // An axis event carries one axis, so the change is made on a copy of the last stick
            // and the other axis keeps its value.
            hl::Vec2 stick = stick_;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stick.x = StickFromAxis(event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stick.y = -StickFromAxis(event.caxis.value);  // SDL's y grows downwards; the game's up
            } else {
                return false;
            }
            if (stick == stick_) return false;  // jitter inside the dead zone
            stick_ = stick;
            Input::FeedStick(stick);
            return true;
        }
        default: return false;
    }
}

// Walks the held record rather than asking SDL. Because the record is cleared, a real release that
// arrives later finds nothing held and is not fed a second time.
void DesktopInput::ReleaseAll() {
    using hl::Input;
    for (std::size_t k = 0; k < keysHeld_.size(); ++k) {
        // A key held on both keyboard and pad gets a single release, matching the single press
        // SetKey fed.
        if (keysHeld_.test(k) || padHeld_.test(k)) Input::FeedKey(static_cast<hl::Key>(k), false);
    }
    keysHeld_.reset();
    padHeld_.reset();
    if (stick_ != hl::Vec2(0.0f)) Input::FeedStick(hl::Vec2(0.0f));
    stick_ = hl::Vec2(0.0f);
    if (mouseHeld_) Input::FeedPointerUp(Input::kMouse);
    mouseHeld_ = false;
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.used) Input::FeedPointerUp(i);
        f.used = false;
    }
}

}  // namespace app
