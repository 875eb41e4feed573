/*
 * Turns anchors, pivots and local scales into pixel rectangles. FrameOf climbs to the root canvas
 * or the top of the tree, then ChildFrame lays out each level against its parent's frame on the
 * way back down. The scales gather in the frame's offset and scale and touch the rectangle only in
 * ToScreen. Nothing is cached, so a query reflects the layout at that moment.
 */
#include "platform/ui/UiRect.h"

#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"

namespace hl {

UiRect& UiRect::FillParent() noexcept {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
    return *this;
}

UiRect& UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) noexcept {
    // Sharing one value keeps the box on its anchor's side: anchor (0.5, 1), position (0, -20)
    // puts the top edge 20 units below the parent's top.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

UiRect& UiRect::SetAnchors(Vec2 min, Vec2 max) noexcept {
    anchorMin = min;
    anchorMax = max;
    return *this;
}

Rect UiRect::ScreenRect() const noexcept { return detail::FrameOf(GetTransform()).ToScreen(); }

Canvas* UiRect::RootCanvas() const noexcept {
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        // No break here: a canvas further up replaces a nested one.
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

namespace detail {

Rect UiFrame::ToScreen() const noexcept {
    return Rect::MinMax(offset + scale * rect.Min(), offset + scale * rect.Max());
}

UiFrame RootFrame(float unit) noexcept {
    UiFrame frame;
    frame.rect = Canvas::ScreenRect();
    frame.unit = unit;
    return frame;
}

UiFrame ChildFrame(const UiFrame& parent, const UiRect* layout, Vec2 localScale) noexcept {
    UiFrame frame;
    frame.unit = parent.unit;
    Vec2 pivotPoint;
    if (layout == nullptr) {
        frame.rect = parent.rect;
        pivotPoint = parent.rect.Center();
    } else {
        const Vec2 boxMin = parent.rect.Min() + layout->anchorMin * parent.rect.Size();
        const Vec2 boxMax = parent.rect.Min() + layout->anchorMax * parent.rect.Size();
        // A size delta that eats more than the anchor box leaves an empty rectangle, not a flipped one.
        const Vec2 size = glm::max((boxMax - boxMin) + layout->sizeDelta * parent.unit, Vec2(0.0f));
        // With a parent 0 to 800 wide, anchors 0 and 1, pivot 0.5, sizeDelta -100 and unit 2, the
        // width is 600, the pivot point 400 and the left edge 100.
        pivotPoint = boxMin + (boxMax - boxMin) * layout->pivot + layout->anchoredPosition * parent.unit;
        const Vec2 min = pivotPoint - size * layout->pivot;
        frame.rect = Rect{min.x, min.y, size.x, size.y};
    }
    // Scaling about the pivot point: child(p) = parent(pivot + (p - pivot) * s).
    frame.scale = parent.scale * localScale;
    frame.offset = parent.offset + parent.scale * pivotPoint * (Vec2(1.0f) - localScale);
    return frame;
}

UiFrame FrameOf(const Transform& transform) noexcept {
    const GameObject& object = transform.GetGameObject();
    // A root canvas ends the climb, so its own UiRect and local scale play no part.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->IsRoot()) {
        return RootFrame(canvas->ScaleFactor());
    }
    const Transform* parent = transform.Parent();
    const UiFrame parentFrame = parent != nullptr ? FrameOf(*parent) : RootFrame(1.0f);
    const Vec3 scale = transform.LocalScale();
    return ChildFrame(parentFrame, object.GetComponent<UiRect>(), Vec2(scale.x, scale.y));
}

}  // namespace detail

}  // namespace hl
