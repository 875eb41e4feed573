/*
 * Turns joint components into Bullet constraints and keeps them matched to the bodies they hold.
 * Adding a joint only registers a slot; changing it, or rebuilding or removing one of its bodies,
 * takes the constraint out at once and marks the slot dirty. FlushJoints later builds what is
 * dirty, and a joint whose bodies are not ready stays dirty for another try. The slots and the
 * shared jointsDirty_ flag carry this state between calls.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldParts.h"

namespace hl::detail {

namespace {

constexpr float kMaxSwingDegrees = 89.0f;  // the swing decomposition breaks down at 90

// Any unit vector at right angles to v.
Vec3 Perpendicular(const Vec3& v) noexcept {
    // Expects unit v. The switch to y keeps the cross product well away from zero: v = (1, 0, 0)
    // takes y and gives (0, 0, 1).
    const Vec3 other = std::abs(v.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(v, other));
}

btMatrix3x3 Basis(const Vec3& x, const Vec3& y, const Vec3& z) {
    // Bullet takes the elements row by row, so the three axes become the columns.
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

}  // namespace

// --- joints ----------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.slot_ != nullptr) return;
    auto slot = std::make_unique<JointSlot>();
    slot->owner = &joint;
    joint.slot_ = slot.get();
    joints_.push_back(std::move(slot));
    jointsDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    JointSlot* slot = joint.slot_;
    if (slot == nullptr) return;
    // Must come before the erase below, which frees the slot and with it the constraint.
    RemoveConstraint(*slot);
    joint.slot_ = nullptr;
    std::erase_if(joints_, [slot](const std::unique_ptr<JointSlot>& j) { return j.get() == slot; });
}

void PhysicsWorld::MarkJointDirty(Joint& joint) noexcept {
    if (joint.slot_ == nullptr) return;
    RemoveConstraint(*joint.slot_);
    joint.slot_->dirty = true;
    jointsDirty_ = true;
}

// The world keeps a plain pointer to the constraint, so it is removed there before being freed.
// Harmless on a slot with nothing built.
void PhysicsWorld::RemoveConstraint(JointSlot& slot) noexcept {
    if (slot.constraint) world_->removeConstraint(slot.constraint.get());
    slot.constraint.reset();
    slot.own = nullptr;
    slot.connected = nullptr;
}

// Runs before a body is rebuilt or removed, since a constraint refers to its bodies and its frames
// depend on their principal frames. Unbuilt joints have no own body recorded and are passed over.
void PhysicsWorld::DropBodyJoints(const BodySlot& body) noexcept {
    for (auto& j : joints_) {
        if (j->own != &body && j->connected != &body) continue;
        RemoveConstraint(*j);
        j->dirty = true;
        jointsDirty_ = true;
    }
}

// Expects a slot without a constraint. Each early return leaves dirty as it was, so FlushJoints
// tries again; warned keeps those retries from repeating the log message.
void PhysicsWorld::BuildJoint(JointSlot& slot) {
    Joint& joint = *slot.owner;
    const Rigidbody* ownBody = joint.GetComponent<Rigidbody>();
    if (ownBody == nullptr) {
        if (!slot.warned) {
            slot.warned = true;
            Debug::LogError("joint on \"" + joint.GetGameObject().name + "\" needs a Rigidbody on the same object");
        }
        return;
    }
    BodySlot* own = ownBody->slot_;
    if (own == nullptr) return;  // waits for its body to join the world
    BodySlot* connected = nullptr;
    if (const Rigidbody* other = joint.ConnectedBody()) {
        connected = other->slot_;
        if (connected == nullptr) return;  // waits for the connected body
        if (connected == own) {
            if (!slot.warned) {
                slot.warned = true;
                Debug::LogError("joint on \"" + joint.GetGameObject().name + "\" is connected to its own body");
            }
            return;
        }
    }

    const Transform& t = joint.GetTransform();
    const btTransform ownPose = ObjectPose(t);
    // Taken once, so later rebuilds hold the body to the same world pose instead of wherever it
    // has drifted.
    if (connected == nullptr && !joint.hasRest_) {
        joint.restPosition_ = t.Position();
        joint.restRotation_ = t.Rotation();
        joint.hasRest_ = true;
    }
    const btTransform rest = Pose(joint.restPosition_, joint.restRotation_);

    const detail::JointDesc d = joint.Describe();
    // TransformPoint applies the object's scale and the inverse pose removes only position and
    // rotation: at scale 2, anchor (0, 1, 0) becomes (0, 2, 0).
    const Vec3 anchor = ToVec(ownPose.inverse() * ToBt(t.TransformPoint(joint.anchor_)));
    const Vec3 axis = glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : Vec3(1.0f, 0.0f, 0.0f);
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (d.kind == JointDesc::Kind::Character) {
        // Drops the part along the twist axis: with axis (1, 0, 0), a swing axis of (1, 1, 0)
        // becomes (0, 1, 0). If nothing is left, any perpendicular serves.
        Vec3 swing = d.swingAxis - axis * glm::dot(d.swingAxis, axis);
        swing = glm::length(swing) > 1e-6f ? glm::normalize(swing) : Perpendicular(axis);
        basis = Basis(axis, swing, glm::cross(axis, swing));
    } else if (d.kind == JointDesc::Kind::Hinge) {
        const Vec3 x = Perpendicular(axis);
        basis = Basis(x, glm::cross(axis, x), axis);  // Bullet's hinge turns about the frame's z
    }
    const btTransform frameOwn(basis, ToBt(anchor));
    // The same joint frame as the connected object sees it at rest, so the angles are zero when
    // the two frames coincide.
    const btTransform frameConnected = rest * frameOwn;

    // Bullet's first body is the connected one (or the world), so angles read as the own body's
    // turn relative to it.
    btRigidBody& rbA = connected != nullptr ? *connected->body : btTypedConstraint::getFixedBody();
    btRigidBody& rbB = *own->body;
    // Bullet places a body at its object's pose times principal, so both frames are moved from
    // object space into body space.
    const btTransform frameA = connected != nullptr ? connected->principal.inverse() * frameConnected : frameConnected;
    const btTransform frameB = own->principal.inverse() * frameOwn;
    constexpr float r = Mathf::kDeg2Rad;
    switch (d.kind) {
        case JointDesc::Kind::Character: {
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, rbB, frameA, frameB, RO_XYZ);
            // Equal lower and upper limits lock translation, leaving a ball joint.
            c->setLinearLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
            c->setLinearUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
            const float s1 = std::clamp(std::abs(d.swing1), 0.0f, kMaxSwingDegrees) * r;
            const float s2 = std::clamp(std::abs(d.swing2), 0.0f, kMaxSwingDegrees) * r;
            // Limits given in reverse order are swapped: 70 and -20 still give a range from -20 to
            // 70.
            const float low = std::clamp(std::min(d.lowTwist, d.highTwist), -180.0f, 180.0f) * r;
            const float high = std::clamp(std::max(d.lowTwist, d.highTwist), -180.0f, 180.0f) * r;
            c->setAngularLowerLimit(btVector3(low, -s1, -s2));
            c->setAngularUpperLimit(btVector3(high, s1, s2));
            slot.constraint = std::move(c);
            break;
        }
        case JointDesc::Kind::Hinge: {
            // With frame A as reference the angle reads as a turn of B about the axis, as our rotations do.
            auto c = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB, true);
            if (d.useLimits) c->setLimit(std::min(d.minAngle, d.maxAngle) * r, std::max(d.minAngle, d.maxAngle) * r);
            // Bullet wants the motor's greatest impulse per step, not a torque: 10 newton metres
            // over a 0.02 s step gives 0.2.
            if (d.useMotor) c->enableAngularMotor(true, d.motorSpeed * r, std::max(0.0f, d.motorForce) * lastStep_);
            slot.constraint = std::move(c);
            break;
        }
        case JointDesc::Kind::Fixed:
            slot.constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
            break;
    }
    // The second argument turns off collision between the linked bodies, hence the negation.
    world_->addConstraint(slot.constraint.get(), !joint.enableCollision_);
    slot.own = own;
    slot.connected = connected;
    slot.dirty = false;
    // A sleeping body would not respond to the new constraint. The fixed body standing in for the
    // world is left alone.
    rbB.activate(true);
    if (connected != nullptr) rbA.activate(true);
}

void PhysicsWorld::FlushJoints() {
    if (!jointsDirty_) return;
    bool waiting = false;
    for (auto& j : joints_) {
        if (!j->dirty) continue;
        BuildJoint(*j);
        waiting = waiting || j->dirty;
    }
    // Stays set while any joint still waits, so the next call looks again; otherwise later calls
    // return at once.
    jointsDirty_ = waiting;
}

float PhysicsWorld::HingeAngle(const JointSlot& slot) const noexcept {
    // The cast gives null for an unbuilt joint as well as for another kind, and both read as 0.
    auto* hinge = dynamic_cast<btHingeConstraint*>(slot.constraint.get());
    return hinge != nullptr ? hinge->getHingeAngle() * Mathf::kRad2Deg : 0.0f;
}

}  // namespace hl::detail
