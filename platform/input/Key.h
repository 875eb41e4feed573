#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace hl {

// The keyboard keys the game and the input scripts know. None is 0; the named keys follow in the
// order of KeyNames, so a key's value - 1 is its index there.
enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // The digits of the top row.
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Return, Tab, Backspace, Home, Menu,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LShift, RShift, LCtrl, RCtrl,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

struct KeyNameEntry {
    Key key;
    std::string_view name;  // lower case, as scripts write it
};

// The one table of key names: scripts, the input model and messages all read it.
inline constexpr std::array<KeyNameEntry, kKeyCount - 1> KeyNames{{
    {Key::A, "a"}, {Key::B, "b"}, {Key::C, "c"}, {Key::D, "d"}, {Key::E, "e"}, {Key::F, "f"},
    {Key::G, "g"}, {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"}, {Key::K, "k"}, {Key::L, "l"},
    {Key::M, "m"}, {Key::N, "n"}, {Key::O, "o"}, {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"},
    {Key::S, "s"}, {Key::T, "t"}, {Key::U, "u"}, {Key::V, "v"}, {Key::W, "w"}, {Key::X, "x"},
    {Key::Y, "y"}, {Key::Z, "z"},
    {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"}, {Key::Digit4, "4"},
    {Key::Digit5, "5"}, {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"},
    {Key::Space, "space"}, {Key::Escape, "escape"}, {Key::Return, "return"}, {Key::Tab, "tab"},
    {Key::Backspace, "backspace"}, {Key::Home, "home"}, {Key::Menu, "menu"},
    {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"}, {Key::Down, "down"},
    {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"}, {Key::F5, "f5"}, {Key::F6, "f6"},
    {Key::F7, "f7"}, {Key::F8, "f8"}, {Key::F9, "f9"}, {Key::F10, "f10"}, {Key::F11, "f11"},
    {Key::F12, "f12"},
    {Key::LShift, "lshift"}, {Key::RShift, "rshift"}, {Key::LCtrl, "lctrl"}, {Key::RCtrl, "rctrl"},
}};

namespace detail {
constexpr bool KeyNamesFollowEnumOrder() noexcept {
    for (std::size_t i = 0; i < KeyNames.size(); ++i) {
        if (static_cast<std::size_t>(KeyNames[i].key) != i + 1) return false;
    }
    return true;
}
static_assert(KeyNamesFollowEnumOrder(), "KeyNames must list every key in enum order");

constexpr char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}
}  // namespace detail

// The key value (a Key as int) for a name; ASCII case is ignored ("Escape" and "F1" work too).
[[nodiscard]] constexpr std::optional<int> KeyFromName(std::string_view name) noexcept {
    for (const KeyNameEntry& entry : KeyNames) {
        if (detail::EqualsIgnoringAsciiCase(entry.name, name)) return static_cast<int>(entry.key);
    }
    return std::nullopt;
}

// The lower-case name of a key; empty for None and for values outside the enum.
[[nodiscard]] constexpr std::string_view KeyName(int key) noexcept {
    if (key <= 0 || key >= kKeyCount) return {};
    return KeyNames[static_cast<std::size_t>(key - 1)].name;
}

[[nodiscard]] constexpr std::string_view KeyName(Key key) noexcept { return KeyName(static_cast<int>(key)); }

}  // namespace hl
