#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

// The touch area over the play field: a finger (or the mouse) held on it gives a per-frame drag in
// screen pixels, which the walker and the zipline rider read to lean. It sits on a UI element that
// catches the pointer (an Image with raycastTarget) and hears that element's presses and releases.
//
// The drag state is class-wide: one for the whole program, surviving scene loads, read by anyone
// without a reference.
//
// Keys and a controller's stick hold the field too (KeyLean): while one leans, the field counts
// as pressed and its steady drag adds to a finger's movement.
//
// Drags are density-independent: TouchDist counts reference pixels, those of a screen whose shorter
// side is kReferenceShortSide, so the same share of any screen (a phone's, a small window's, a large
// one's, portrait or landscape) drags the same.
class FixedTouchField : public hl::Component, public hl::IPointerDownHandler, public hl::IPointerUpHandler {
public:
    static constexpr float kReferenceShortSide = 1080.0f;

    // Movement of the holding pointer since the previous frame, in reference pixels; (0, 0) while
    // free. Only x is read by the game.
    static inline hl::Vec2 TouchDist{0.0f};
    // A pointer holds the element.
    static inline bool Pressed = false;

    hl::Ref<hl::GameObject> helpObj;  // optional hint, shown exactly while nobody holds the element

    // Reference pixels per screen pixel: kReferenceShortSide over the screen's shorter side (1 while
    // the screen has no size).
    [[nodiscard]] static float ReferenceScale() noexcept;

    // --- pointer events ---
    void OnPointerDown(const hl::PointerEventData& event) override;
    void OnPointerUp(const hl::PointerEventData& event) override;

    // --- lifecycle ---
    void Update() override;
    // Disabling the element while held releases it.
    void OnDisable() override;

private:
    // Where the holding pointer is now: touch number PointerId when the touch list is that long
    // (the id is an index into the list, not a finger id), the mouse otherwise.
    [[nodiscard]] static hl::Vec2 CurrentPosition(bool& fromTouch) noexcept;

    static inline hl::Vec2 PointerOld{0.0f};  // screen position of the holding pointer last frame
    static inline int PointerId = 0;          // touch index of the press; negative for the mouse
    // Whether PointerOld was read from the touch list. NOTE: when a stale touch index falls back to
    // the mouse (or the touch comes back), the two positions belong to different pointers: that
    // frame re-bases PointerOld and reports no movement instead of a jump across the screen.
    static inline bool pointerOldFromTouch_ = false;
    // The frame whose drag has been measured: with several fields live, the second one in a frame
    // would otherwise measure against the position the first just stored and read no movement.
    static inline std::uint64_t measuredFrame_ = 0;
    // Who holds the field: a pointer that pressed it, a lean key or the stick (Pressed is either).
    static inline bool pointerHeld_ = false;
    static inline bool keysHeld_ = false;
};
