#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldParts.h"

namespace hl::detail {

namespace {

constexpr float kLinearSleepSpeed = 0.2f;  // m/s under which a body may fall asleep
constexpr float kAngularSleepSpeed = 0.25f;  // rad/s

// Drag as "divide the velocity by (1 + drag * step) each step", in Bullet's per-second damping terms.
float DampingFor(float drag, float step) noexcept {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    return Mathf::Clamp01(1.0f - std::pow(1.0f + drag * step, -1.0f / step));
}

}  // namespace

// --- bodies ----------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.slot_ != nullptr) return;
    auto slot = std::make_unique<BodySlot>();
    BodySlot& b = *slot;
    b.owner = &rigidbody;
    b.tag.kind = ObjectTag::Kind::Body;
    b.tag.body = &b;
    rigidbody.slot_ = &b;
    bodies_.push_back(std::move(slot));
    // Colliders below that now move with this body rather than a body further up or the world.
    scratch_.clear();
    rigidbody.GetGameObject().GetComponentsInChildren<Collider>(scratch_, false);
    for (Collider* c : scratch_) {
        ColliderSlot* cs = c->slot_;
        if (cs == nullptr || FindBody(*c) != &b) continue;
        Detach(*cs);
        Attach(*cs, &b, false);
    }
    RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_;
    if (slot == nullptr) return;
    DropBodyJoints(*slot);
    if (slot->body) {
        rigidbody.velocity_ = ToVec(slot->body->getLinearVelocity());
        rigidbody.angularVelocity_ = ToVec(slot->body->getAngularVelocity());
        if (slot->inWorld) world_->removeRigidBody(slot->body.get());
    }
    slot->inWorld = false;
    rigidbody.slot_ = nullptr;
    slot->solids.clear();
    // Its colliders move on with the next body up, or stay behind as static ones.
    std::vector<Ref<Collider>> moved;  // exits may destroy any of them
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& cs = *colliders_[i];
        if (cs.body != slot) continue;
        RemoveOwnObject(cs);
        cs.solidOnBody = false;
        cs.body = nullptr;
        Attach(cs, FindBody(*cs.owner));
        moved.emplace_back(cs.owner);
    }
    std::erase_if(bodies_, [slot](const std::unique_ptr<BodySlot>& b) { return b.get() == slot; });
    std::erase(byDepth_, slot);
    // What they touched as part of this body ends here, heard on the body's object too; what they
    // touch from now on begins anew.
    GameObject& bodyObject = rigidbody.GetGameObject();
    const Ref<GameObject> bodyRef(&bodyObject);
    for (const Ref<Collider>& c : moved) {
        if (!c) continue;
        leaving_.push_back({c.Get(), bodyRef});
        EndPairs(*c, true);
        leaving_.pop_back();
    }
}

void PhysicsWorld::RebuildBody(BodySlot& b) {
    DropBodyJoints(b);
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    Rigidbody& owner = *b.owner;
    const Transform& t = owner.GetTransform();
    const btTransform objectPose = ObjectPose(t);
    const btTransform toObject = objectPose.inverse();
    b.builtScale = AbsScale(t);
    const bool kinematic = owner.IsKinematic();

    btCollisionShape* shape = &b.empty;
    std::unique_ptr<btCompoundShape> compound;
    b.principal.setIdentity();
    b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of half a metre, for a body with no shape
    if (b.solids.size() == 1 && b.solids[0]->shape->isConvex()) {
        // One convex shape, the usual case (a ragdoll bone): the body's frame is the shape's own,
        // whose axes are its principal axes, and contacts skip the compound's indirection.
        ColliderSlot& s = *b.solids[0];
        s.inBody = toObject * ShapePose(*s.owner);
        s.seen = s.owner->GetTransform().LocalToWorldMatrix();
        b.principal = s.inBody;
        btVector3 inertia;
        s.shape->calculateLocalInertia(1.0f, inertia);
        const float floor = 1.0e-6f;
        b.unitInertia = btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
        shape = s.shape.get();
    } else if (!b.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        masses_.clear();
        float total = 0.0f;
        for (ColliderSlot* s : b.solids) {
            s->inBody = toObject * ShapePose(*s->owner);
            s->seen = s->owner->GetTransform().LocalToWorldMatrix();
            compound->addChildShape(s->inBody, s->shape.get());
            masses_.push_back(Volume(*s));
            total += masses_.back();
        }
        for (btScalar& m : masses_) m = total > 0.0f ? m / total : 1.0f / static_cast<float>(masses_.size());
        if (!kinematic) {
            btVector3 inertia;
            compound->calculatePrincipalAxisTransform(masses_.data(), b.principal, inertia);
            const btTransform toPrincipal = b.principal.inverse();
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                compound->updateChildTransform(i, toPrincipal * b.solids[static_cast<std::size_t>(i)]->inBody, false);
            }
            compound->recalculateLocalAabb();
            const float floor = 1.0e-6f;
            b.unitInertia = btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
        }
        shape = compound.get();
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(owner.mass_, nullptr, shape, b.unitInertia * owner.mass_);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        b.body->setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
        b.body->setCenterOfMassTransform(objectPose * b.principal);
        b.body->setLinearVelocity(ToBt(owner.velocity_));
        b.body->setAngularVelocity(ToBt(owner.angularVelocity_));
    } else {
        b.body->setCollisionShape(shape);
        b.body->setCenterOfMassTransform(objectPose * b.principal);
    }
    b.compound = std::move(compound);
    UpdateBodySettings(b);
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
    btRigidBody& rb = *b.body;
    // Adding decides activation from the flags; set it as the body asks.
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (owner.sleepRequested_) {
        rb.forceActivationState(ISLAND_SLEEPING);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    if (!kinematic) {
        // What was asked of the body before it joined.
        if (owner.pendingForce_ != Vec3(0.0f)) rb.applyCentralForce(ToBt(owner.pendingForce_));
        if (owner.pendingTorque_ != Vec3(0.0f)) rb.applyTorque(ToBt(owner.pendingTorque_));
        if (owner.pendingAngularImpulse_ != Vec3(0.0f)) rb.applyTorqueImpulse(ToBt(owner.pendingAngularImpulse_));
        if (owner.pendingAngularAcceleration_ != Vec3(0.0f)) {
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * ToBt(owner.pendingAngularAcceleration_));
        }
    }
    owner.pendingForce_ = owner.pendingTorque_ = owner.pendingAngularImpulse_ = owner.pendingAngularAcceleration_ = Vec3(0.0f);
    owner.sleepRequested_ = false;
    b.seen = t.LocalToWorldMatrix();
    jointsDirty_ = true;
}

void PhysicsWorld::RebuildBodyShapes(BodySlot& b) {
    // Out of the world first: the old shapes go before the new compound exists.
    DropBodyJoints(b);
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    const bool dynamic = !b.owner->IsKinematic();
    for (ColliderSlot* s : b.solids) BuildShape(*s, dynamic);
    // A mesh that lost its shape leaves the compound.
    std::erase_if(b.solids, [](ColliderSlot* s) {
        if (s->shape) return false;
        s->solidOnBody = false;
        return true;
    });
    RebuildBody(b);
}

void PhysicsWorld::UpdateBodySettings(BodySlot& b) {
    if (!b.body) return;
    btRigidBody& rb = *b.body;
    const Rigidbody& owner = *b.owner;
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (owner.kinematic_) {
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Bullet marks a massless body static; a kinematic one must stay on the moving list.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        rb.setMassProps(owner.mass_, b.unitInertia * owner.mass_);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    if (owner.useGravity_ && !owner.kinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    b.dampingStep = lastStep_;
    rb.setDamping(DampingFor(owner.drag_, lastStep_), DampingFor(owner.angularDrag_, lastStep_));
    const auto c = owner.constraints_;
    auto free = [c](RigidbodyConstraints bit) { return HasAny(c, bit) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    if (!owner.kinematic_ && rb.getActivationState() != ISLAND_SLEEPING) rb.activate(true);
}

}  // namespace hl::detail
