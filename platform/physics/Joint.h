#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace hl {

class Rigidbody;

namespace detail {
class PhysicsWorld;
struct JointSlot;

// What kind of joint and its limits, for the world to build.
struct JointDesc {
    enum class Kind : std::uint8_t { Character, Hinge, Fixed };
    Kind kind = Kind::Fixed;
    Vec3 swingAxis{0.0f, 1.0f, 0.0f};  // character: object-local
    float lowTwist = 0.0f, highTwist = 0.0f;  // character: degrees
    float swing1 = 0.0f, swing2 = 0.0f;      // character: degrees
    bool useLimits = false;                   // hinge
    float minAngle = 0.0f, maxAngle = 0.0f;   // hinge: degrees
    bool useMotor = false;                    // hinge
    float motorSpeed = 0.0f;                  // hinge: degrees per second
    float motorForce = 0.0f;                  // hinge: newton metres
};
}  // namespace detail

// Base of the joints (CharacterJoint, HingeJoint, FixedJoint). A joint sits on an object with a
// Rigidbody and holds that body to its connected body, or to the world when there is none.
//
// Frames: Anchor is a point and Axis a direction in the joint's object's local space. The rest pose
// (the relation of the two bodies at which limits read zero) is how the two objects stand when the
// connected body is set with SetConnectedBody. So a ragdoll built in its bind pose and shown later in
// any pose keeps its rest pose. A joint held to the world takes the pose its body has when the joint
// starts working. Changes to the settings rebuild the joint before the next step.
//
// The joint works while it is enabled and both bodies are in the world; it comes back when they
// return. By default the two bodies it joins do not collide with each other.
class Joint : public Component {
public:
    ~Joint() override;

    [[nodiscard]] Rigidbody* ConnectedBody() const noexcept { return connected_.Get(); }
    // Also records the rest pose from how the two objects stand now (see above).
    void SetConnectedBody(Rigidbody* body);
    [[nodiscard]] const Vec3& Anchor() const noexcept { return anchor_; }  // default origin
    void SetAnchor(const Vec3& anchor);
    // Hinge: the axis it turns about; character joint: the twist axis. Default +x.
    [[nodiscard]] const Vec3& Axis() const noexcept { return axis_; }
    void SetAxis(const Vec3& axis);
    [[nodiscard]] bool EnableCollision() const noexcept { return enableCollision_; }  // default false
    void SetEnableCollision(bool enable);

    void OnEnable() final;
    void OnDisable() final;

protected:
    Joint() = default;
    void SettingsChanged();
    [[nodiscard]] virtual detail::JointDesc Describe() const noexcept = 0;
    [[nodiscard]] const detail::JointSlot* Slot() const noexcept { return slot_; }

private:
    friend class detail::PhysicsWorld;
    Ref<Rigidbody> connected_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    // This object's pose in the connected object's frame (in the world for a joint held to the
    // world), taken at SetConnectedBody (for the world: when the joint is first built).
    bool hasRest_ = false;
    Vec3 restPosition_{0.0f};
    Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    detail::JointSlot* slot_ = nullptr;  // owned by the world while the joint is in it
};

// A ball joint with limits for limbs: it twists about Axis between the low and high twist limits,
// and swings about SwingAxis (swing 1) and about the axis at right angles to both (swing 2), each
// within plus or minus its limit. Limits in degrees; swing limits are kept below 90.
class CharacterJoint final : public Joint {
public:
    [[nodiscard]] const Vec3& SwingAxis() const noexcept { return swingAxis_; }  // default +y
    void SetSwingAxis(const Vec3& axis);
    [[nodiscard]] float LowTwistLimit() const noexcept { return lowTwist_; }    // default -20
    [[nodiscard]] float HighTwistLimit() const noexcept { return highTwist_; }  // default 70
    void SetTwistLimits(float low, float high);
    [[nodiscard]] float Swing1Limit() const noexcept { return swing1_; }  // default 40
    [[nodiscard]] float Swing2Limit() const noexcept { return swing2_; }  // default 40
    void SetSwingLimits(float swing1, float swing2);

protected:
    [[nodiscard]] detail::JointDesc Describe() const noexcept override;

private:
    Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

// A hinge about Axis through Anchor, optionally limited and driven by a motor.
class HingeJoint final : public Joint {
public:
    [[nodiscard]] bool UseLimits() const noexcept { return useLimits_; }
    [[nodiscard]] float MinAngle() const noexcept { return minAngle_; }  // degrees from the rest pose
    [[nodiscard]] float MaxAngle() const noexcept { return maxAngle_; }
    void SetLimits(bool use, float minAngle, float maxAngle);
    [[nodiscard]] bool UseMotor() const noexcept { return useMotor_; }
    // The motor turns the hinge at speed (degrees per second) with at most force (newton metres).
    void SetMotor(bool use, float speed, float force);
    // The angle about Axis from the rest pose, in degrees (0 while the joint is not working).
    [[nodiscard]] float Angle() const noexcept;

protected:
    [[nodiscard]] detail::JointDesc Describe() const noexcept override;

private:
    bool useLimits_ = false;
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;
    bool useMotor_ = false;
    float motorSpeed_ = 0.0f;
    float motorForce_ = 0.0f;
};

// Holds the two bodies in their rest pose relative to each other.
class FixedJoint final : public Joint {
protected:
    [[nodiscard]] detail::JointDesc Describe() const noexcept override;
};

}  // namespace hl
