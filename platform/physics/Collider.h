#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsMaterial.h"

namespace hl {

class Mesh;
class Rigidbody;

namespace detail {
class PhysicsWorld;
struct ColliderSlot;

// What a collider's shape is, in its object's local space before the object's world scale.
struct ShapeDesc {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1.0f};           // box: full edge lengths
    float radius = 0.5f;       // sphere, capsule
    float height = 2.0f;       // capsule: end to end, caps included
    int direction = 1;         // capsule: the axis its height runs along, 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;  // mesh: the mesh as it stood when it was last assigned
    bool convex = false;       // mesh: treated as its convex hull
};
}  // namespace detail

// Base of the collision shapes (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider).
//
// A collider moves with the nearest enabled Rigidbody on its own object or above it in the hierarchy
// (its attached body); without one it is static, and moving its transform by hand moves it. Its
// shape is scaled by its object's world scale (a sphere by the largest axis, a capsule's radius by
// the larger of its two cross axes) and offset by Center, which is in the object's local space.
//
// Triggers: a trigger collider pushes nothing; it reports what overlaps it. After each fixed step,
// every component on both objects (and on the attached body's object, where that is another one)
// hears OnTriggerEnter the step an overlap begins, OnTriggerStay each later step it lasts and
// OnTriggerExit the step it ends, with the other collider as the argument. At least one of the two
// colliders needs an attached body (kinematic is enough): two static colliders never report.
// Disabling, deactivating or destroying either collider while they overlap sends the exit at once,
// from inside that call, while both colliders are still alive; nothing is sent for the pair after it.
// Overlaps are found from the poses at the start of each step, so a body falling into a volume is
// reported one step after it arrives; a transform moved by hand is seen by the next step.
// Within a step, events go out ordered by the colliders' creation order, enter, stay and exit mixed.
class Collider : public Component {
public:
    ~Collider() override;

    // --- shape and surface ---------------------------------------------------------------------
    [[nodiscard]] bool IsTrigger() const noexcept { return trigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape from its object's origin, in the object's local space (scaled with it).
    [[nodiscard]] const Vec3& Center() const noexcept { return center_; }
    void SetCenter(const Vec3& center);
    [[nodiscard]] const PhysicsMaterial& Material() const noexcept { return material_; }
    void SetMaterial(const PhysicsMaterial& material);

    // --- body ----------------------------------------------------------------------------------
    // The body this collider moves with; nullptr when static or not enabled.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const noexcept;
    // World axis-aligned box around the shape as the physics world holds it now (both zero when
    // the collider is not in the world).
    void Bounds(Vec3& min, Vec3& max) const noexcept;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    // The world rebuilds the shape from Describe the next time it needs it.
    void ShapeChanged();
    [[nodiscard]] virtual detail::ShapeDesc Describe() const noexcept = 0;
    [[nodiscard]] bool InWorld() const noexcept { return slot_ != nullptr; }
    // Serial of the collider's creation: the order events and queries are reported in.
    [[nodiscard]] std::uint64_t Serial() const noexcept { return serial_; }

private:
    friend class detail::PhysicsWorld;
    Vec3 center_{0.0f};
    PhysicsMaterial material_{};
    bool trigger_ = false;
    std::uint64_t serial_ = NextSerial();
    detail::ColliderSlot* slot_ = nullptr;  // owned by the world while the collider is in it

    static std::uint64_t NextSerial() noexcept;
};

}  // namespace hl
