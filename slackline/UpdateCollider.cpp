#include "slackline/UpdateCollider.h"

#include "platform/core/GameObject.h"
#include "slackline/DynamicRope.h"

void UpdateCollider::Start() {
    // A rope assigned beforehand is kept.
    if (!Rope) Rope = GetComponentInParent<DynamicRope>();
}

void UpdateCollider::Update() {
    const DynamicRope* rope = Rope.Get();
    if (rope == nullptr || !rope->CanWork || !MFilter) return;
    // No mesh collider exists in the engine yet: nothing to hand the mesh to.
}
