#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"

class DynamicRope;

// Keeps a rope's physics collider in the rope's current shape: each frame, while the rope follows
// its traveller (CanWork), the collider takes the mesh the rope's MeshFilter holds, and is switched
// on if it was off. Assigning the same mesh again is what makes the collider re-read it.
class UpdateCollider : public hl::Component {
public:
    hl::Ref<hl::MeshFilter> MFilter;      // holds the rope mesh (the TubeMesh's mesh)
    hl::Ref<hl::MeshCollider> MCollider;  // the rope's collider
    hl::Ref<DynamicRope> Rope;            // found on this object or its nearest ancestor on the first frame

    void Start() override;
    void Update() override;
};
