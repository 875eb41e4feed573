/*
 * Counts the pointers holding the button and turns that count and the interactable flag into a
 * tint for the target graphic. Pointer events and SetInteractable change the state, then call
 * ApplyTint, which does nothing while the button is inactive; OnEnable therefore applies the tint
 * again. Clicks go through Press, which checks the state itself.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/core/Trace.h"

namespace hl {

void Button::SetInteractable(bool interactable) noexcept {
    interactable_ = interactable;
    // A press in progress stops counting: re-enabling does not show it as held again.
    if (!interactable_) pressCount_ = 0;
    ApplyTint();
}

Color Button::CurrentTint() const noexcept {
    if (!interactable_) return disabledColor;
    return pressCount_ > 0 ? pressedColor : normalColor;
}

Image* Button::GetImage() const noexcept { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Button::Press() {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    Trace::Event("click").Str("obj", GetGameObject().name);
    onClick.Invoke();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    pressCount_ = 0;
    // A switched-off button lays no tint on its graphic.
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::kWhite);
}

void Button::OnPointerDown(const PointerEventData& /*event*/) {
    if (!interactable_) return;
    ++pressCount_;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*event*/) {
    // SetInteractable(false) and OnDisable zero the count while a pointer may still be down. Its
    // late release must not take the count to -1, or the next press would reach only 0 and show no
    // tint.
    if (pressCount_ > 0) --pressCount_;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) { Press(); }

void Button::ApplyTint() noexcept {
    if (!IsActiveAndEnabled()) return;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(CurrentTint());
}

}  // namespace hl
