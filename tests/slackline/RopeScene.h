#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Curve.h"
#include "platform/spline/Spline.h"
#include "rope/DynamicRope.h"
#include "tests/support/TestEngine.h"

namespace slacktest {

constexpr float kDt = 1.0f / 60.0f;

// A 20-unit rope from (0, 10, 0) to (0, 10, 20), handles on their nodes (straight), fully pulled
// toward its mid point, and a traveller standing under the rope's middle with its mid point a
// child one unit above it.
class RopeScene : public ::testing::Test {
protected:
    void SetUp() override {
        {
            hl::Engine::BuildScope scope(engine);
            ropeObject = hl::GameObject::Create("Rope");
            spline = ropeObject->AddComponent<hl::Spline>();
            spline->AddNode(hl::Vec3(0, 10, 0), hl::Vec3(0, 10, 0));
            spline->AddNode(hl::Vec3(0, 10, 20), hl::Vec3(0, 10, 20));
            rope = ropeObject->AddComponent<DynamicRope>();
            rope->gainInterestBehave = hl::Curve::Constant(0, 1, 1);
            rope->shakeOnYBehave = hl::Curve::Linear(0, 0, 1, 1);
            rope->shakeOnXBehave = hl::Curve::Constant(0, 1, 1);
            rope->fallingRopeBehave = hl::Curve::Linear(0, 0, 1, 1);
            rope->ropeSpeed = 0.5f;
            rope->ropeAmp = 0.2f;
            rope->ropeShakeYOffset = 1.0f;
            rope->slowlyReset = 20.0f;  // no blend unless a test asks for one
            traveller = hl::GameObject::Create("Traveller");
            traveller->GetTransform().SetPosition(hl::Vec3(0, 9.5f, 10));
            mid = &hl::GameObject::Create("MidPoint", &traveller->GetTransform())->GetTransform();
        }
        engine.Tick(kDt);  // frame time is kDt from here on
    }
    void SetUpRope() { rope->SetupRope(&traveller->GetTransform(), mid); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

    hl::test::TestEngine engine;
    hl::GameObject* ropeObject = nullptr;
    hl::Spline* spline = nullptr;
    DynamicRope* rope = nullptr;
    hl::GameObject* traveller = nullptr;
    hl::Transform* mid = nullptr;
};

}  // namespace slacktest
