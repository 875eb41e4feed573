/*
 * Sets off the crowd's cheer and the finish view, and makes PlayWin reachable by name.
 */
#include "slackline/Audiance.h"

#include "platform/animation/Animator.h"

void Audiance::PlayWin() {
    for (const hl::Ref<hl::Animator>& person : AllPlayers) {
        // Empty entries in the list are skipped.
        if (hl::Animator* animator = person) animator->SetTrigger("Win");
    }
    if (hl::GameObject* view = FinishCam) view->SetActive(true);
}

const hl::Operation* Audiance::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&Audiance::PlayWin>("PlayWin")};
    // Names not in the table go to the base class.
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
