/*
 * Turns hexadecimal colour text into a Color by packing its digits into one 32-bit value that
 * FromRgba32 then splits into channels.
 */
#include "platform/math/Color.h"

namespace hl {

namespace {

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Six digits carry no alpha, so FF8000 becomes 0xFF8000FF, which is opaque.
    if (text.size() == 6) value = (value << 8) | 0xFFu;
    return FromRgba32(value);
}

}  // namespace hl
