#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "tests/support/TestEngine.h"

namespace cameratest {

// A player camera of 60 degrees on a tall screen, and a target to keep in view.
class FovScene : public ::testing::Test {
protected:
    void SetUp() override {
        hl::Screen::SetSize(1080, 1920);
        hl::GameObject* object = hl::GameObject::Create("Player camera");
        camera = object->AddComponent<hl::Camera>();
        camera->fieldOfView = 60.0f;
        target = &hl::GameObject::Create("Target")->GetTransform();
    }
    // Degrees by which the target lies outside the side edge of the view (negative: inside).
    [[nodiscard]] float Overshoot() const {
        const float half =
            0.5f * hl::Camera::VerticalToHorizontalFieldOfView(camera->fieldOfView, camera->Aspect());
        return std::abs(hl::Mathf::SignedAngle(hl::Vec3(0, 0, 1),
                                               hl::Vec3(target->Position().x, 0, target->Position().z),
                                               hl::Vec3(0, 1, 0))) -
               half;
    }
    hl::test::TestEngine engine;
    hl::Camera* camera = nullptr;
    hl::Transform* target = nullptr;
};

}  // namespace cameratest
