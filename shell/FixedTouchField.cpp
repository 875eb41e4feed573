/*
 * Measures the pressing pointer's movement per frame into TouchDist. OnPointerDown sets the
 * starting point, Update takes the difference while Pressed, and release or disabling zeroes it.
 */
#include "shell/FixedTouchField.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"

hl::Vec2 FixedTouchField::CurrentPosition(bool& fromTouch) noexcept {
    // A negative id, or one past the current touches, falls back to the mouse.
    fromTouch = PointerId >= 0 && PointerId < hl::Input::TouchCount();
    return fromTouch ? hl::Input::GetTouch(PointerId).position : hl::Input::MousePosition();
}

void FixedTouchField::OnPointerDown(const hl::PointerEventData& event) {
    Pressed = true;
    PointerId = event.pointerId;
    PointerOld = event.position;
    pointerOldFromTouch_ = event.pointerId >= 0;
    measuredFrame_ = 0;  // frame counts restart with each engine
}

void FixedTouchField::OnPointerUp(const hl::PointerEventData& /*event*/) {
    Pressed = false;
    TouchDist = hl::Vec2(0.0f);
}

void FixedTouchField::OnDisable() {
    Pressed = false;
    TouchDist = hl::Vec2(0.0f);
}

void FixedTouchField::Update() {
    // A second call in the same frame would otherwise replace the distance with zero.
    if (Pressed && measuredFrame_ != hl::Time::FrameCount()) {
        measuredFrame_ = hl::Time::FrameCount();
        bool fromTouch = false;
        const hl::Vec2 current = CurrentPosition(fromTouch);
        // Touch and mouse positions are not comparable, so a change of source counts as no
        // movement.
        TouchDist = fromTouch == pointerOldFromTouch_ ? current - PointerOld : hl::Vec2(0.0f);
        PointerOld = current;
        pointerOldFromTouch_ = fromTouch;
    }
    if (hl::GameObject* hint = helpObj.Get()) hint->SetActive(!Pressed);
}
