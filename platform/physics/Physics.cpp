/*
 * Forwards the public static calls to the one PhysicsWorld and ties that world to the engine's
 * frame. Install lets an empty world start over and then registers gSystem, whose OnFixedStep
 * advances the world; Uninstall takes the system out again and leaves the world as it stands.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

namespace {
// The world's place in the frame: one step of it after each fixed step's FixedUpdate callbacks.
class PhysicsSystem final : public EngineSystem {
public:
    void OnFixedStep(float step) override { detail::PhysicsWorld::Get().Step(step); }
};

PhysicsSystem gSystem;
}  // namespace

void Physics::Install(Engine& engine) {
    detail::PhysicsWorld::Get().ResetIfEmpty();
    engine.AddSystem(&gSystem);
}

void Physics::Uninstall(Engine& engine) noexcept { engine.RemoveSystem(&gSystem); }

Vec3 Physics::Gravity() noexcept { return detail::PhysicsWorld::Get().Gravity(); }
void Physics::SetGravity(const Vec3& gravity) { detail::PhysicsWorld::Get().SetGravity(gravity); }
void Physics::SyncTransforms() { detail::PhysicsWorld::Get().SyncTransforms(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    return detail::PhysicsWorld::Get().Raycast(ray, hit, maxDistance, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, QueryTriggers triggers) {
    // The details of the hit are dropped; this overload answers yes or no.
    RaycastHit hit;
    return Raycast(Ray(origin, direction), hit, maxDistance, triggers);
}

}  // namespace hl
