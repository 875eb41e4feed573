#pragma once

#include <cstdint>
#include <span>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

namespace hl {

// The root of a UI tree. A canvas covers the whole screen; the objects below it are laid out by
// their UiRect in canvas units, which the canvas turns into pixels by its scale:
//
//   Fit (default):  scale = min(screenW / refW, screenH / refH), so the whole reference layout
//                   (portrait 1080 x 1920) is visible on any screen, with spare room on one axis.
//   Match:          scale = (screenW / refW)^(1 - match) * (screenH / refH)^match, a logarithmic
//                   blend: match 0 follows the width, 1 the height, 0.5 splits the difference.
//
// Anchors are fractions of the parent rectangle and need no scale; positions, size deltas and
// font sizes are canvas units. Canvases draw in ascending sortOrder (ties: the one created first
// draws first), each tree in hierarchy order, later siblings on top.
//
// A Canvas below another canvas is laid out like any UI object by its own UiRect and drawn in the
// outer tree's order; its sortOrder and scale settings are ignored. Disabling a canvas component
// hides and mutes its whole tree.
class Canvas final : public Component {
public:
    enum class ScaleMode : std::uint8_t { Fit, Match };

    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    int sortOrder = 0;
    Vec2 referenceResolution = kReferenceResolution;  // canvas units; non-positive axes count as 1
    ScaleMode scaleMode = ScaleMode::Fit;
    float match = 1.0f;  // Match mode only: 0 width .. 1 height, clamped

    // Pixels per canvas unit on the current screen.
    [[nodiscard]] float ScaleFactor() const noexcept;
    // The screen in pixels, origin bottom left.
    [[nodiscard]] static Rect ScreenRect() noexcept;

    // True when no object above this one carries a Canvas: this canvas has its own sort order.
    [[nodiscard]] bool IsRoot() const noexcept;

    // Enabled canvases on active objects, in the order they were enabled. For the UI system and
    // renderers; do not enable or disable a canvas while walking it.
    [[nodiscard]] static std::span<Canvas* const> Live() noexcept;

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

}  // namespace hl
