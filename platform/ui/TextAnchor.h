#pragma once

#include <cstdint>

namespace hl {

// Where a text sits in its rectangle. The numbering is the one scenes store (0 upper left ...
// 8 lower right), so a stored integer converts with a plain cast.
enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 left, 1 centre, 2 right.
[[nodiscard]] constexpr int HorizontalIndex(TextAnchor anchor) noexcept { return static_cast<int>(anchor) % 3; }
// 0 upper, 1 middle, 2 lower.
[[nodiscard]] constexpr int VerticalIndex(TextAnchor anchor) noexcept { return static_cast<int>(anchor) / 3; }

}  // namespace hl
