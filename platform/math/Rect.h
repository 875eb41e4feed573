#pragma once

#include "platform/math/Math.h"

namespace hl {

// An axis-aligned rectangle in pixels: corner (x, y) and size. Which corner (x, y) is depends on the
// space: UI rectangles and input use the bottom left of the screen, GUI labels the top left.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // The rectangle spanning two corners in any order.
    [[nodiscard]] static Rect MinMax(Vec2 a, Vec2 b) noexcept {
        const Vec2 lo = glm::min(a, b);
        const Vec2 hi = glm::max(a, b);
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    [[nodiscard]] constexpr float XMin() const noexcept { return x; }
    [[nodiscard]] constexpr float YMin() const noexcept { return y; }
    [[nodiscard]] constexpr float XMax() const noexcept { return x + width; }
    [[nodiscard]] constexpr float YMax() const noexcept { return y + height; }
    [[nodiscard]] Vec2 Min() const noexcept { return Vec2(x, y); }
    [[nodiscard]] Vec2 Max() const noexcept { return Vec2(x + width, y + height); }
    [[nodiscard]] Vec2 Size() const noexcept { return Vec2(width, height); }
    [[nodiscard]] Vec2 Center() const noexcept { return Vec2(x + width * 0.5f, y + height * 0.5f); }

    // Half-open: the low edges belong to the rectangle, the high edges to its neighbour, so a point
    // on the line between two touching rectangles is in exactly one. An empty rectangle holds nothing.
    [[nodiscard]] constexpr bool Contains(Vec2 p) const noexcept {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) noexcept = default;
};

}  // namespace hl
