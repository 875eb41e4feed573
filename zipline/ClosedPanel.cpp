/*
 * Hides the object it sits on, and offers Hide by name so that an animation can call it.
 */
#include "zipline/ClosedPanel.h"

#include "platform/ui/Ui.h"

void ClosedPanel::Hide() {
    hl::Ui::SetActive(&GetGameObject(), false);
}

const hl::Operation* ClosedPanel::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&ClosedPanel::Hide>("Hide")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
