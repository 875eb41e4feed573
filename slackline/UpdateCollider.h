#pragma once

#include "platform/core/Component.h"
#include "platform/render/MeshFilter.h"
#include "platform/core/Object.h"

class DynamicRope;

// Keeps a rope's physics collider in the rope's current shape: each frame, while the rope follows
// its traveller (CanWork), the collider is to take the mesh the rope's MeshFilter holds.
//
// NOTE: the engine has no mesh colliders yet, so there is nothing to refresh and the per-frame
// step stops after its checks. When the physics layer brings them, add the collider field
// (MCollider) and, in Update, assign MFilter's mesh to it and enable it if it is disabled.
class UpdateCollider : public hl::Component {
public:
    hl::Ref<hl::MeshFilter> MFilter;  // holds the rope mesh (the TubeMesh's mesh)
    hl::Ref<DynamicRope> Rope;        // found on this object or its nearest ancestor on the first frame

    void Start() override;
    void Update() override;
};
