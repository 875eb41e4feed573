/*
 * Turns SDL events into hl::Input feed calls: Handle converts the position or key, checks it
 * against what is already held, and passes it on. The members mouseHeld_, fingers_ and keysHeld_
 * record what the game has been told is down, so a release is fed only for a press that was fed,
 * and ReleaseAll knows what to let go. Positions depend on the sizes from SetGeometry, which has
 * to be called again whenever the window or drawable changes size.
 */
#include "app/DesktopInput.h"

#include "platform/input/Input.h"

namespace app {

void DesktopInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) noexcept {
    // Sizes of zero or less become 1, so WindowToScreen can divide by the window size without a
    // check of its own.
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : 1;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : 1;
}

hl::Vec2 DesktopInput::WindowToScreen(float x, float y) const noexcept {
    // With an 800x600 window and a 1600x1200 drawable both factors are 2, so the point (10, 100)
    // becomes x = 20 and y = 1199 - 200 = 999.
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // NOTE: the top pixel row is drawable height - 1, the bottom row 0, as on a phone.
    return {x * sx, static_cast<float>(drawableHeight_ - 1) - y * sy};
}

// Touch points are fractions, so the window size plays no part: on a 1000x500 drawable (0.25,
// 0.25) becomes (250, 375).
hl::Vec2 DesktopInput::TouchToScreen(float x, float y) const noexcept {
    return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

std::optional<hl::Key> DesktopInput::KeyFromSdl(SDL_Keycode key) noexcept {
    using hl::Key;
    // The offsets work only while hl::Key keeps its letters, digits and function keys in unbroken
    // runs in SDL's order: SDLK_c is 2 past SDLK_a and so becomes Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back button reads as Escape
        // Two SDL keys with one result also share one bit in keysHeld_, so pressing the second
        // while the first is down counts as a repeat.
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

// Device and finger are compared together, because a finger id need not be unique across touch
// devices. The used flag matters too: a freed slot keeps its old ids.
int DesktopInput::FindFinger(SDL_TouchID device, SDL_FingerID finger) const noexcept {
    for (int i = 0; i < kMaxFingers; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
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
            // The position is fed before the held check, so it is brought up to date even when the
            // press or release itself is dropped.
            Input::FeedMousePosition(at);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (mouseHeld_) return false;
                mouseHeld_ = true;
                Input::FeedPointerDown(Input::kMouse, at);
            } else {
                // After ReleaseAll the real release may still arrive; the cleared flag stops it
                // from reaching the game a second time.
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
            // A second press of a known finger would take another slot, and its release would then
            // free only the first one found.
            if (FindFinger(event.tfinger.touchId, event.tfinger.fingerId) >= 0) return false;
            // The slot index is the id the game sees. With fingers 0 and 1 down, lifting 0 and
            // pressing again gives 0 once more, while the other finger stays 1.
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
            // A finger that got no slot at its press, or was let go by ReleaseAll, ends here.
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
            const bool down = event.type == SDL_KEYDOWN;
            // The key's value is its bit number, and test and set throw on a number outside the
            // bitset, so hl::kKeyCount must exceed every value KeyFromSdl returns.
            const auto index = static_cast<std::size_t>(*key);
            if (down == keysHeld_.test(index)) return false;  // a repeat, or a release never pressed
            keysHeld_.set(index, down);
            Input::FeedKey(*key, down);
            return true;
        }
        default: return false;
    }
}

// Feeds a release for everything on record and then clears the record. A key still physically down
// afterwards counts as a new press at its next SDL key-down event, repeats included.
void DesktopInput::ReleaseAll() {
    using hl::Input;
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

}  // namespace app
