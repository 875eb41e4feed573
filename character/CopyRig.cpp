/*
 * Gathers the bones of two hierarchies into two lists and copies local poses between them by
 * index. The lists must agree in order as well as length, since Copy compares only their sizes and
 * would pair unrelated bones without a message.
 */
#include "character/CopyRig.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace {
void Collect(hl::Transform& hips, std::vector<hl::Ref<hl::Transform>>& into) {
    std::vector<hl::Transform*> found;
    hips.GetGameObject().GetComponentsInChildren<hl::Transform>(found, false);
    // Replaces what an earlier collection left and turns the raw pointers into handles.
    into.assign(found.begin(), found.end());
}
}  // namespace

void CopyRig::Collect1(hl::Transform& hips) { Collect(hips, NewPlayer); }
void CopyRig::Collect2(hl::Transform& hips) { Collect(hips, CopyFrom); }

void CopyRig::Copy() {
    if (NewPlayer.size() != CopyFrom.size()) {
        hl::Debug::LogError("Plz fix array");
        return;
    }
    for (std::size_t i = 0; i < NewPlayer.size(); ++i) {
        hl::Transform* to = NewPlayer[i].Get();
        const hl::Transform* from = CopyFrom[i].Get();
        // A bone that no longer exists skips its own pair; the others keep their indices.
        if (to == nullptr || from == nullptr) continue;
        to->SetLocalPosition(from->LocalPosition());
        to->SetLocalRotation(from->LocalRotation());
    }
}

const hl::Operation* CopyRig::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&CopyRig::Copy>("Copy")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
