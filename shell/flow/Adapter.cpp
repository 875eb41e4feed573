/*
 * Enabling a task either schedules OnSetup or shows the mini-game at once and sets its fog.
 */
#include "shell/flow/Adapter.h"

#include "shell/flow/FogThings.h"

void Adapter::OnEnable() {
    if (Auto) {
        // The string must stay equal to the name listed in kOps.
        Invoke("OnSetup", Delay);
        return;
    }
    if (hl::GameObject* miniGame = MiniGameObject()) miniGame->SetActive(true);
    if (const FogThings* fog = MiniGameFog()) fog->set();
}

const hl::Operation* Adapter::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&Adapter::OnSetup>("OnSetup")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
