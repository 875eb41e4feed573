/*
 * Sends settings, motion and sleep requests either to this object's own fields or to a live
 * btRigidBody, depending on whether slot_ is null. While it is null, velocity changes add up in
 * velocity_ and angularVelocity_, and whatever needs a time step or an inertia waits in the
 * pending fields. OnEnable and OnDisable pass the body into and out of PhysicsWorld. With a slot,
 * a setting is still stored in its field first and the world is then told to refresh, while forces
 * and velocities go straight to Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

namespace {
// Keeps the mass above zero, because AddForce divides by it for an impulse outside the world.
constexpr float kMinMass = 1.0e-7f;

// Builds a mask to multiply a vector by: 0 on a frozen axis, 1 on a free one. FreezePositionY
// alone gives (1, 0, 1) from FreeLinear and (1, 1, 1) from FreeAngular.
Vec3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) noexcept {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}
Vec3 FreeLinear(RigidbodyConstraints c) noexcept {
    return FreeAxes(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                    RigidbodyConstraints::FreezePositionZ);
}
Vec3 FreeAngular(RigidbodyConstraints c) noexcept {
    return FreeAxes(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                    RigidbodyConstraints::FreezeRotationZ);
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while it is still in the world; with a null slot there is nothing to
    // take out.
    if (slot_ != nullptr) detail::PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::OnEnable() { detail::PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() { detail::PhysicsWorld::Get().RemoveBody(*this); }

// --- settings ----------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    // The field has to be set before the world is told, since the call passes the slot and not the
    // new value. The other setters keep the same order.
    mass_ = std::max(mass, kMinMass);
    if (slot_ != nullptr) detail::PhysicsWorld::Get().UpdateBodySettings(*slot_);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (slot_ != nullptr) detail::PhysicsWorld::Get().UpdateBodySettings(*slot_);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (slot_ != nullptr) detail::PhysicsWorld::Get().UpdateBodySettings(*slot_);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (slot_ != nullptr) detail::PhysicsWorld::Get().UpdateBodySettings(*slot_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Rebuilding shapes is more than a settings update, so an unchanged value stops here.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Which pairs may meet changes with it, and a mesh may have to become convex: built anew.
    if (slot_ != nullptr) detail::PhysicsWorld::Get().RebuildBodyShapes(*slot_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (slot_ != nullptr) detail::PhysicsWorld::Get().UpdateBodySettings(*slot_);
}

// --- state -------------------------------------------------------------------------------------

Vec3 Rigidbody::Velocity() const noexcept {
    return slot_ != nullptr && slot_->body ? detail::ToVec(slot_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (slot_ == nullptr) {
        velocity_ = velocity;
        return;
    }
    slot_->body->setLinearVelocity(detail::ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, so a real velocity has to.
    // Zero leaves a sleeping body asleep.
    if (velocity != Vec3(0.0f)) slot_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const noexcept {
    return slot_ != nullptr && slot_->body ? detail::ToVec(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (slot_ == nullptr) {
        angularVelocity_ = velocity;
        return;
    }
    slot_->body->setAngularVelocity(detail::ToBt(velocity));
    if (velocity != Vec3(0.0f)) slot_->body->activate(true);
}

Vec3 Rigidbody::WorldCenterOfMass() const noexcept {
    if (slot_ != nullptr && slot_->body) return detail::ToVec(slot_->body->getCenterOfMassPosition());
    // Outside the world the object's origin serves as the centre, the same choice
    // AddForceAtPosition makes for its arm.
    return GetTransform().Position();
}

// --- forces ------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    if (slot_ == nullptr) {
        // Stands in for what Bullet does inside the world: forces wait for the first step, instant
        // modes change velocity_ now. With mass 2, an Impulse of 6 adds 3 to the velocity and an
        // Acceleration of 3 stores a force of 6. The constraints in force at the time of the call
        // are baked into the sum.
        switch (mode) {
            case ForceMode::Force: pendingForce_ += force * FreeLinear(constraints_); break;
            case ForceMode::Acceleration: pendingForce_ += force * mass_ * FreeLinear(constraints_); break;
            case ForceMode::Impulse: velocity_ += force / mass_ * FreeLinear(constraints_); break;
            case ForceMode::VelocityChange: velocity_ += force * FreeLinear(constraints_); break;
        }
        return;
    }
    btRigidBody& rb = *slot_->body;
    // No mask is needed here, as Bullet applies the body's linear factor itself. It also divides
    // by mass, so the two modes that ignore mass are multiplied by it first.
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(detail::ToBt(force)); break;
        case ForceMode::Acceleration: rb.applyCentralForce(detail::ToBt(force * mass_)); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(detail::ToBt(force)); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(detail::ToBt(force * mass_)); break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    if (slot_ == nullptr) {
        // Turning a torque or angular impulse into motion takes the inertia, which is not known
        // before joining, so three modes have a separate sum each. VelocityChange needs no inertia
        // and is applied at once.
        switch (mode) {
            case ForceMode::Force: pendingTorque_ += torque; break;
            case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
            case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
            case ForceMode::VelocityChange: angularVelocity_ += torque * FreeAngular(constraints_); break;
        }
        return;
    }
    btRigidBody& rb = *slot_->body;
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(detail::ToBt(torque)); break;
        case ForceMode::Acceleration:
            // Inertia times angular acceleration gives the torque; Bullet multiplies by the
            // inverse inertia again in the step, which leaves the acceleration asked for.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * detail::ToBt(torque));
            break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(detail::ToBt(torque)); break;
        case ForceMode::VelocityChange:
            // setAngularVelocity does not apply the angular factor, unlike the torque calls, so
            // frozen axes are masked by hand.
            rb.setAngularVelocity(rb.getAngularVelocity() + detail::ToBt(torque) * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (kinematic_) return;
    // Reduces four modes to two by turning accelerations into forces and velocity changes into
    // impulses. With mass 2, an Acceleration of 3 becomes a Force of 6.
    const float scale = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? mass_ : 1.0f;
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const Vec3 f = force * scale;
    if (slot_ == nullptr) {
        // Not in the world yet: the centre of mass is not known, the object's origin stands in.
        const Vec3 arm = position - GetTransform().Position();
        // The reduced mode is passed on, not the original one, because f already contains the mass
        // and would otherwise be scaled twice.
        AddForce(f, instant ? ForceMode::Impulse : ForceMode::Force);
        // Torque is arm cross force: an arm of (0, 1, 0) and a force of (6, 0, 0) give (0, 0, -6).
        AddTorque(glm::cross(arm, f), instant ? ForceMode::Impulse : ForceMode::Force);
        return;
    }
    btRigidBody& rb = *slot_->body;
    // Bullet expects the point relative to the centre of mass, not in world coordinates.
    const btVector3 arm = detail::ToBt(position) - rb.getCenterOfMassPosition();
    if (instant) rb.applyImpulse(detail::ToBt(f), arm);
    else rb.applyForce(detail::ToBt(f), arm);
    rb.activate(true);
}

// --- sleeping ----------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const noexcept {
    if (slot_ == nullptr || !slot_->body) return sleepRequested_;
    // A body that Bullet merely wants to deactivate still counts as awake.
    return slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (slot_ == nullptr) {
        sleepRequested_ = true;
        return;
    }
    if (kinematic_) return;
    btRigidBody& rb = *slot_->body;
    // Motion is cleared before sleeping, so a body woken later starts from rest instead of
    // resuming its old velocity.
    rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Cleared inside the world too, so a request made before joining does not outlive the wake-up.
    sleepRequested_ = false;
    if (slot_ != nullptr) slot_->body->activate(true);
}

}  // namespace hl
