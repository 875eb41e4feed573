#pragma once

// What the physics world's sources share: PhysicsWorld.cpp (the world, colliders and queries) and
// PhysicsShapes, PhysicsBodies, PhysicsJoints, PhysicsStep and PhysicsTriggers beside it. Poses
// between the engine's transforms and Bullet's, and the mesh check of mesh colliders.

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl::detail {

inline constexpr float kScaleTolerance = 1.0e-5f;

inline btTransform Pose(const Vec3& position, const Quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
inline btTransform ObjectPose(const Transform& t) { return Pose(t.Position(), t.Rotation()); }
inline Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }
inline bool SameScale(const Vec3& a, const Vec3& b) noexcept {
    return std::abs(a.x - b.x) <= kScaleTolerance * std::max(1.0f, std::abs(b.x)) &&
           std::abs(a.y - b.y) <= kScaleTolerance * std::max(1.0f, std::abs(b.y)) &&
           std::abs(a.z - b.z) <= kScaleTolerance * std::max(1.0f, std::abs(b.z));
}

// The shape's world pose: its object's pose moved by the scaled centre.
inline btTransform ShapePose(const Collider& c) {
    const Transform& t = c.GetTransform();
    const Vec3 offset = t.Rotation() * (c.Center() * t.LossyScale());
    return Pose(t.Position() + offset, t.Rotation());
}

inline const ObjectTag& TagOf(const btCollisionObject* object) {
    return *static_cast<const ObjectTag*>(object->getUserPointer());
}

// A mesh the physics can read safely: triangles whose indices all name a vertex. Reports the first
// failure of a collider once (through `warned`).
bool CheckMesh(const Mesh& mesh, const Collider& owner, bool& warned);

}  // namespace hl::detail
