/*
 * Keeps joint settings and passes them to the physics world. Enabling adds the joint to the world
 * and disabling removes it; in between, setters store their values and call SettingsChanged, which
 * marks the joint dirty only while it has a slot. Each subclass's Describe then copies its own
 * limits into a JointDesc, whose kind tells which fields matter. Anchor, axis, connection and rest
 * pose stay in the base and are not part of that description.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

Joint::~Joint() {
    // A slot still held here means the joint is dying while in the world, so it has to be taken
    // out before its memory goes.
    if (slot_ != nullptr) detail::PhysicsWorld::Get().RemoveJoint(*this);
}

void Joint::OnEnable() { detail::PhysicsWorld::Get().AddJoint(*this); }
void Joint::OnDisable() { detail::PhysicsWorld::Get().RemoveJoint(*this); }

void Joint::SettingsChanged() {
    if (slot_ != nullptr) detail::PhysicsWorld::Get().MarkJointDirty(*this);
}

// There is no early return for an unchanged body, so setting the same one again records a fresh
// rest pose. With nullptr the old pose is dropped and hasRest_ stays false.
void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = body;
    hasRest_ = false;
    if (body != nullptr) {
        const Transform& own = GetTransform();
        const Transform& other = body->GetTransform();
        const Quat toOther = Quaternion::Inverse(other.Rotation());
        restRotation_ = Quaternion::Normalize(toOther * own.Rotation());
        // World offset turned into the other body's frame, without its scale. With the other body
        // at (1, 0, 0) turned 90 degrees about z and this one at (1, 2, 0), the offset (0, 2, 0)
        // becomes (2, 0, 0).
        restPosition_ = toOther * (own.Position() - other.Position());
        hasRest_ = true;
    }
    SettingsChanged();
}

void Joint::SetAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    SettingsChanged();
}

void Joint::SetAxis(const Vec3& axis) {
    axis_ = axis;
    SettingsChanged();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    SettingsChanged();
}

// --- character joint ---------------------------------------------------------------------------

void CharacterJoint::SetSwingAxis(const Vec3& axis) {
    swingAxis_ = axis;
    SettingsChanged();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    lowTwist_ = low;
    highTwist_ = high;
    SettingsChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    swing1_ = swing1;
    swing2_ = swing2;
    SettingsChanged();
}

detail::JointDesc CharacterJoint::Describe() const noexcept {
    detail::JointDesc d;
    d.kind = detail::JointDesc::Kind::Character;
    d.swingAxis = swingAxis_;
    d.lowTwist = lowTwist_;
    d.highTwist = highTwist_;
    d.swing1 = swing1_;
    d.swing2 = swing2_;
    return d;
}

// --- hinge -------------------------------------------------------------------------------------

void HingeJoint::SetLimits(bool use, float minAngle, float maxAngle) {
    // The angles are stored even when use is false, and UseLimits tells whether they apply.
    useLimits_ = use;
    minAngle_ = minAngle;
    maxAngle_ = maxAngle;
    SettingsChanged();
}

void HingeJoint::SetMotor(bool use, float speed, float force) {
    useMotor_ = use;
    motorSpeed_ = speed;
    motorForce_ = force;
    SettingsChanged();
}

float HingeJoint::Angle() const noexcept {
    const detail::JointSlot* slot = Slot();
    // Zero is also a valid reading at the rest pose, so it does not by itself show that the joint
    // is idle.
    return slot != nullptr ? detail::PhysicsWorld::Get().HingeAngle(*slot) : 0.0f;
}

detail::JointDesc HingeJoint::Describe() const noexcept {
    detail::JointDesc d;
    d.kind = detail::JointDesc::Kind::Hinge;
    d.useLimits = useLimits_;
    d.minAngle = minAngle_;
    d.maxAngle = maxAngle_;
    d.useMotor = useMotor_;
    d.motorSpeed = motorSpeed_;
    d.motorForce = motorForce_;
    return d;
}

// --- fixed -------------------------------------------------------------------------------------

detail::JointDesc FixedJoint::Describe() const noexcept {
    detail::JointDesc d;
    d.kind = detail::JointDesc::Kind::Fixed;
    return d;
}

}  // namespace hl
