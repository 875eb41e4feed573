#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace hl {

std::uint64_t Collider::NextSerial() noexcept {
    static std::uint64_t next = 0;
    return ++next;
}

Collider::~Collider() {
    // Only a collider that never heard OnDisable gets here while still in the world (a teardown
    // without callbacks); it leaves without exits, as nothing may be called on a dying object.
    if (slot_ != nullptr) detail::PhysicsWorld::Get().RemoveCollider(*this, false);
}

void Collider::OnEnable() { detail::PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { detail::PhysicsWorld::Get().RemoveCollider(*this, true); }

void Collider::ShapeChanged() {
    if (slot_ != nullptr) detail::PhysicsWorld::Get().RebuildCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

// Contacts take the material when they begin, so a change shows on the next new contact.
void Collider::SetMaterial(const PhysicsMaterial& material) { material_ = material; }

Rigidbody* Collider::AttachedRigidbody() const noexcept {
    return slot_ != nullptr && slot_->body != nullptr ? slot_->body->owner : nullptr;
}

void Collider::Bounds(Vec3& min, Vec3& max) const noexcept {
    if (slot_ == nullptr) {
        min = max = Vec3(0.0f);
        return;
    }
    detail::PhysicsWorld::Get().Bounds(*slot_, min, max);
}

}  // namespace hl
