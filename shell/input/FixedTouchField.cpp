/*
 * Turns the holding pointer and the lean keys into one drag per frame, kept in static fields for
 * any reader. Press and release events open and close a pointer's hold, and Update measures the
 * movement in between, storing each position as the base for the next frame. The first field to
 * update in a frame measures for all of them.
 */
#include "shell/input/FixedTouchField.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/UiFocus.h"
#include "shell/input/KeyLean.h"

hl::Vec2 FixedTouchField::CurrentPosition(bool& fromTouch) noexcept {
    // With one touch in the list, id 0 reads the touch, while id 1 or a negative id reads the
    // mouse.
    fromTouch = PointerId >= 0 && PointerId < hl::Input::TouchCount();
    return fromTouch ? hl::Input::GetTouch(PointerId).position : hl::Input::MousePosition();
}

float FixedTouchField::ReferenceScale() noexcept {
    const int shorter = std::min(hl::Screen::Width(), hl::Screen::Height());
    // A shorter side of 540 gives 2, so a 10 pixel movement counts as 20.
    return shorter > 0 ? kReferenceShortSide / static_cast<float>(shorter) : 1.0f;
}

void FixedTouchField::OnPointerDown(const hl::PointerEventData& event) {
    Pressed = true;
    pointerHeld_ = true;
    PointerId = event.pointerId;
    // The first drag is measured from the press itself, not from where an earlier hold ended.
    PointerOld = event.position;
    pointerOldFromTouch_ = event.pointerId >= 0;
    measuredFrame_ = 0;  // frame counts restart with each engine
}

void FixedTouchField::OnPointerUp(const hl::PointerEventData& /*event*/) {
    pointerHeld_ = false;
    // A lean key still down keeps the field pressed after the finger lifts.
    Pressed = keysHeld_;
    TouchDist = hl::Vec2(0.0f);
}

void FixedTouchField::OnDisable() {
    pointerHeld_ = false;
    keysHeld_ = false;
    Pressed = false;
    TouchDist = hl::Vec2(0.0f);
}

void FixedTouchField::Update() {
    // The left and right arrows lean while the field is live; they do not move a menu's focus.
    hl::UiFocus::Instance().LeaveHorizontalArrows();
    const bool keys = KeyLean::Held();
    // Testing keysHeld_ as well gives one more pass after the keys are released, which clears the
    // drag and Pressed; without it the last lean would go on.
    if ((pointerHeld_ || keys || keysHeld_) && measuredFrame_ != hl::Time::FrameCount()) {
        measuredFrame_ = hl::Time::FrameCount();
        if (pointerHeld_) {
            bool fromTouch = false;
            const hl::Vec2 current = CurrentPosition(fromTouch);
            TouchDist = fromTouch == pointerOldFromTouch_ ? (current - PointerOld) * ReferenceScale() : hl::Vec2(0.0f);
            PointerOld = current;
            pointerOldFromTouch_ = fromTouch;
        } else {
            // Starts from zero so that the key drag below does not pile up from frame to frame.
            TouchDist = hl::Vec2(0.0f);
        }
        if (keys) TouchDist.x += KeyLean::DragThisFrame();
        keysHeld_ = keys;
        Pressed = pointerHeld_ || keysHeld_;
    }
    // Stands outside the once-a-frame check because each field has its own hint.
    if (hl::GameObject* hint = helpObj.Get()) hint->SetActive(!Pressed);
}
