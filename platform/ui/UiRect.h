#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

namespace hl {

class Canvas;

// The layout of a UI object inside its parent's rectangle. Anchors are fractions (0..1) of the
// parent rectangle; when both anchors of an axis coincide the object has a fixed size on that axis,
// otherwise it stretches with the parent. Positions and sizes are canvas units (see Canvas).
//
//   anchor box  = parent.min + anchorMin * parent.size  ..  parent.min + anchorMax * parent.size
//   size        = anchor box size + sizeDelta
//   pivot point = lerp(anchor box min, anchor box max, pivot) + anchoredPosition
//   rectangle   = pivot point - size * pivot  ..  + size
//
// The object's local scale (x, y) scales it, and everything below it, about its pivot point;
// rotation is ignored. The parent rectangle is the nearest ancestor's: a root canvas gives the
// screen, an object without a UiRect passes on its parent's rectangle unchanged (scaled by its own
// local scale about the centre), and an object outside any canvas has the screen as parent and one
// pixel per unit.
class UiRect final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};            // fraction of the object's own rectangle
    Vec2 anchoredPosition{0.0f, 0.0f};  // canvas units, pivot point from the anchor box's pivot
    Vec2 sizeDelta{100.0f, 100.0f};     // canvas units, added to the anchor box size

    // --- layout helpers ---
    // Stretch over the whole parent rectangle.
    UiRect& FillParent() noexcept;
    // A fixed-size box whose anchors and pivot both sit at `anchor` (for example (0.5, 1) for top
    // centre), placed `position` units from there.
    UiRect& Place(Vec2 anchor, Vec2 position, Vec2 size) noexcept;
    UiRect& SetAnchors(Vec2 min, Vec2 max) noexcept;

    // --- queries ---
    // The rectangle on screen in pixels, origin bottom left, computed from the current screen size
    // and the layout of every ancestor.
    [[nodiscard]] Rect ScreenRect() const noexcept;
    // The root canvas this object draws in, or nullptr outside any canvas.
    [[nodiscard]] Canvas* RootCanvas() const noexcept;
};

namespace detail {
// An object's rectangle in its own layout space plus the map from that space to screen pixels
// (p -> offset + scale * p). Layout spaces are pixels before the transforms' scales; `unit` is the
// root canvas's pixels per canvas unit.
struct UiFrame {
    Rect rect;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    float unit = 1.0f;

    [[nodiscard]] Rect ToScreen() const noexcept;
};

// The frame of a root canvas: the screen, one-to-one.
[[nodiscard]] UiFrame RootFrame(float unit) noexcept;
// The frame of a child laid out by `layout` (nullptr: fills the parent) with its local scale.
[[nodiscard]] UiFrame ChildFrame(const UiFrame& parent, const UiRect* layout, Vec2 localScale) noexcept;
// The frame of any object, walking up to its root canvas (or to the top of the scene tree).
[[nodiscard]] UiFrame FrameOf(const Transform& transform) noexcept;
}  // namespace detail

}  // namespace hl
