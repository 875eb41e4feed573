/*
 * Hands the rope's current mesh to its collider each frame while the rope is working.
 */
#include "rope/UpdateCollider.h"

#include "platform/core/GameObject.h"
#include "rope/DynamicRope.h"

void UpdateCollider::Start() {
    if (!Rope) Rope = GetComponentInParent<DynamicRope>();
}

void UpdateCollider::Update() {
    const DynamicRope* rope = Rope.Get();
    // Once CanWork is cleared, the collider keeps its last mesh and enabled state.
    if (rope == nullptr || !rope->CanWork) return;
    const hl::MeshFilter* filter = MFilter.Get();
    hl::MeshCollider* collider = MCollider.Get();
    if (filter == nullptr || collider == nullptr) return;
    collider->SetSharedMesh(filter->mesh);
    if (!collider->IsEnabled()) collider->SetEnabled(true);
}
