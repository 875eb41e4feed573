#include "shell/ui/EnableLater.h"

#include "platform/ui/Ui.h"
#include "shell/flow/GameData.h"

void EnableLater::OnEnable() {
    // One pending step per appearance: a step left from an earlier showing would cut this hold short.
    CancelInvoke("Show");
    if (onlyOnLevel != kEveryLevel && GameData::LevelId() != onlyOnLevel) {
        if (hl::GameObject* held = obj; held != nullptr && !held->ActiveSelf()) hl::Ui::SetActive(held, true);
        return;
    }
    if (hl::GameObject* held = obj) hl::Ui::SetActive(held, false);
    Invoke("Show", time);
}

void EnableLater::Show() {
    if (hl::GameObject* held = obj) hl::Ui::SetActive(held, true);
}

const hl::Operation* EnableLater::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&EnableLater::Show>("Show")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
