#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace hl {

class Collider;
class Engine;
class Rigidbody;
class Transform;

// What a ray cast hit.
struct RaycastHit {
    Vec3 point{0.0f};   // world point of the hit
    Vec3 normal{0.0f};  // world surface normal there, unit length
    float distance = 0.0f;  // from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
};

// Whether queries see trigger colliders.
enum class QueryTriggers : std::uint8_t { Ignore, Collide };

// The physics world: one per running engine, single-threaded, stepped at the fixed step (Time's
// FixedDeltaTime, 0.02 s) by the engine's accumulator. Each step: FixedUpdate callbacks, then moved
// transforms are pushed to their bodies, the world advances one step, body poses are written back to
// their transforms, and trigger callbacks go out (see Collider). Bodies, colliders and joints join
// the world in the order they are enabled; the same order and inputs give the same simulation.
class Physics {
public:
    // Registers the fixed step with the engine; an empty world is started afresh, so that each run
    // begins from the same state. Without it colliders and queries still work, but nothing steps.
    static void Install(Engine& engine);
    static void Uninstall(Engine& engine) noexcept;

    // World gravity, metres per second squared; default (0, -9.81, 0).
    [[nodiscard]] static Vec3 Gravity() noexcept;
    static void SetGravity(const Vec3& gravity);

    // Pushes every transform moved since the last step to its body or static collider now, so that a
    // query or a body's state read next sees the new poses. Steps do this on their own.
    static void SyncTransforms();

    // The nearest collider along the ray within maxDistance, against the poses of the last step or
    // SyncTransforms. Triggers are skipped unless asked for.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::kInfinity,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    [[nodiscard]] static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Mathf::kInfinity,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
};

namespace detail {
// Heap allocations the physics library itself has made since the program started, through its own
// allocator (apart from operator new; blocks it frees are recycled for it). Steady frames leave it
// unchanged.
[[nodiscard]] std::uint64_t PhysicsLibraryAllocations() noexcept;
}  // namespace detail

}  // namespace hl
