/*
 * Start looks the effect up once, through the camera's tag, and Focus writes straight into it. A
 * slider move before Start, or with no effect found, changes nothing, and a camera that appears
 * later is not picked up.
 */
#include "shell/ui/Sliders.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void Sliders::Start() {
    hl::GameObject* camera = hl::GameObject::FindWithTag("MainCamera");
    effect_ = camera != nullptr ? camera->GetComponent<hl::DepthOfField>() : nullptr;
    if (!effect_) hl::Debug::LogWarning("Sliders: the main camera has no depth-of-field effect; the focus slider does nothing");
}

void Sliders::Focus(float a) {
    if (hl::DepthOfField* effect = effect_) effect->focusDistance = a;
}

const hl::Operation* Sliders::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&Sliders::Focus>("Focus")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
