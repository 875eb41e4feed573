/*
 * Keeps no copy of the setting: the flag lives in DailyCourse, and both a press and each enabling
 * end in Refresh, which rereads it. A change made elsewhere therefore reaches the text when the
 * object is next enabled.
 */
#include "shell/ui/GhostToggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/flow/DailyCourse.h"

void GhostToggle::Awake() {
    if (!label) label = GetGameObject().GetComponentInChildren<hl::Text>(true);
}

void GhostToggle::OnEnable() {
    Refresh();
}

void GhostToggle::Toggle() {
    DailyCourse::SetGhostShown(!DailyCourse::GhostShown());
    Refresh();
}

void GhostToggle::Refresh() {
    if (hl::Text* text = label) text->text = DailyCourse::GhostShown() ? "Daily ghost: on" : "Daily ghost: off";
}

const hl::Operation* GhostToggle::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&GhostToggle::Toggle>("Toggle")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
