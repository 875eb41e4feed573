#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace hl::test {

// Frames of exactly one fixed step each.
inline void Steps(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.Tick(Time::FixedDeltaTime());
}

// A static box whose top face is at `top`, wide enough for anything here.
inline GameObject* Ground(float top = 0.0f, float size = 40.0f) {
    GameObject* g = GameObject::Create("Ground");
    g->GetTransform().SetPosition(Vec3(0.0f, top - 0.5f, 0.0f));
    g->AddComponent<BoxCollider>(Vec3(size, 1.0f, size));
    return g;
}

// A dynamic body of one shape at a world position.
template <class Shape, class... Args>
Rigidbody* Body(const std::string& name, const Vec3& position, float mass, Args&&... shapeArgs) {
    GameObject* g = GameObject::Create(name);
    g->GetTransform().SetPosition(position);
    g->AddComponent<Shape>(std::forward<Args>(shapeArgs)...);
    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

// An engine with the physics installed.
struct PhysicsEngine {
    PhysicsEngine() { Physics::Install(engine); }
    void Steps(int count) { test::Steps(engine, count); }
    TestEngine engine;
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() { Physics::Install(engine); }
    void Steps(int count) { test::Steps(engine, count); }
    TestEngine engine;
};

[[nodiscard]] inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace hl::test
