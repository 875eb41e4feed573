#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace hl {

namespace detail {
class PhysicsWorld;
struct BodySlot;
}  // namespace detail

// How AddForce and AddTorque apply what they are given.
enum class ForceMode : std::uint8_t {
    Force,           // newtons (newton metres), spread over the next fixed step, mass counts
    Acceleration,    // metres per second squared, spread over the next fixed step, mass ignored
    Impulse,         // newton seconds: an instant change of momentum, mass counts
    VelocityChange,  // metres per second: an instant change of velocity, mass ignored
};

// Axes a body may not move along or turn about, in world axes. Combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 0x07,
    FreezeRotation = 0x38,
    FreezeAll = 0x3f,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) noexcept {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(bits)) != 0;
}

// A body simulated by the physics world, shaped by the colliders attached to it (see Collider).
//
// Poses: after each fixed step the body's pose is written to its object's transform (bodies nested in
// other bodies' objects are written parents first). A transform moved by game code is noticed before
// the next step, or at Physics::SyncTransforms, and moves the body there at once (a teleport: the
// velocity is kept). A kinematic body is driven by its transform alone: gravity and contacts do not
// move it, but it pushes dynamic bodies as it moves, with the speed of its moves.
// Centre of mass and inertia come from the attached colliders (by volume); a body without colliders
// moves as a point mass at its object's origin and touches nothing.
//
// Everything here may be set before the body is enabled (or while its object is inactive); the world
// takes the values when the body joins it. Impulses and velocity changes given before then change the
// starting velocity; forces given before then act in its first step.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // --- settings ------------------------------------------------------------------------------
    [[nodiscard]] float Mass() const noexcept { return mass_; }  // kilograms, default 1
    void SetMass(float mass);  // values at or below zero are taken as 1e-7
    // Linear drag in 1/s, default 0: each step the velocity is divided by (1 + drag * step).
    [[nodiscard]] float Drag() const noexcept { return drag_; }
    void SetDrag(float drag);
    // Angular drag in 1/s, default 0.05, applied like Drag.
    [[nodiscard]] float AngularDrag() const noexcept { return angularDrag_; }
    void SetAngularDrag(float drag);
    [[nodiscard]] bool UseGravity() const noexcept { return useGravity_; }  // default true
    void SetUseGravity(bool use);
    [[nodiscard]] bool IsKinematic() const noexcept { return kinematic_; }  // default false
    void SetKinematic(bool kinematic);
    [[nodiscard]] RigidbodyConstraints Constraints() const noexcept { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // --- state ---------------------------------------------------------------------------------
    // World velocity of the centre of mass, metres per second.
    [[nodiscard]] Vec3 Velocity() const noexcept;
    void SetVelocity(const Vec3& velocity);
    // World angular velocity, radians per second about each axis.
    [[nodiscard]] Vec3 AngularVelocity() const noexcept;
    void SetAngularVelocity(const Vec3& velocity);
    // World position of the centre of mass.
    [[nodiscard]] Vec3 WorldCenterOfMass() const noexcept;

    // --- forces --------------------------------------------------------------------------------
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: it also turns the body about its centre of mass.
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

    // --- sleeping ------------------------------------------------------------------------------
    // A body that has stayed almost still for a while sleeps: it is not simulated until something
    // touches it, a force or velocity is given, or its transform is moved.
    [[nodiscard]] bool IsSleeping() const noexcept;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept here while the body is outside the world; the world's copy rules while it is inside.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 pendingForce_{0.0f};
    Vec3 pendingTorque_{0.0f};
    Vec3 pendingAngularImpulse_{0.0f};        // world, applied through the inertia at joining
    Vec3 pendingAngularAcceleration_{0.0f};   // world, for the first step
    bool sleepRequested_ = false;
    detail::BodySlot* slot_ = nullptr;  // owned by the world while the body is in it
};

}  // namespace hl
