#pragma once

#include "platform/math/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/ui/Graphic.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

namespace hl {

class Image;

// A pressable UI element. A press and release on the same button (the UI system decides what is
// under the pointer) clicks it when it is interactable and active: the click is traced as
// {"ev":"click","obj":<object name>} and then onClick runs, bound operations first, then listeners.
// While held it tints its target graphic with pressedColor; while not interactable, disabledColor.
class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    EventList onClick;
    // The graphic to tint; when empty at wake, the graphic on this button's own object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::kWhite;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    [[nodiscard]] bool IsInteractable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) noexcept;
    // Held by at least one pointer that pressed it while interactable.
    [[nodiscard]] bool IsPressed() const noexcept { return pressCount_ > 0; }
    // The tint for the current state (normal, pressed or disabled).
    [[nodiscard]] Color CurrentTint() const noexcept;
    // The target graphic when it is an image (the image whose sprite a toggle switches), else nullptr.
    [[nodiscard]] Image* GetImage() const noexcept;

    // Runs the click as a release over the button would: nothing when not interactable or inactive.
    void Press();

    // --- lifecycle and pointer events ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    void ApplyTint() noexcept;

    bool interactable_ = true;
    int pressCount_ = 0;
};

}  // namespace hl
