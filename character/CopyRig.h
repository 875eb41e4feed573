#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// A scene-authoring tool that lines up two copies of one bone hierarchy (a ragdoll's bones with the
// animated model's): it collects the bones of each and copies the local pose of one onto the other.
// It takes no part in play.
class CopyRig : public hl::Component {
public:
    std::vector<hl::Ref<hl::Transform>> NewPlayer;  // bones that receive the pose
    std::vector<hl::Ref<hl::Transform>> CopyFrom;   // bones that give the pose

    // Every active transform under hips, hips first, depth-first in child order.
    void Collect1(hl::Transform& hips);  // into NewPlayer
    void Collect2(hl::Transform& hips);  // into CopyFrom
    // Copies each CopyFrom bone's local position, then local rotation, onto the NewPlayer bone of the
    // same index; lists of different length log "Plz fix array" and change nothing.
    void Copy();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
