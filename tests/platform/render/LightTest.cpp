/*
 * Checks that a light takes its direction from its object's transform, its radiance from colour
 * and intensity, and its place in the list of lights from being enabled.
 */
#include "platform/render/Light.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

class LightTest : public ::testing::Test {
protected:
    test::TestEngine engine;
};

TEST_F(LightTest, ALightShinesAlongItsForward) {
    GameObject* sun = GameObject::Create("sun");
    Light* light = sun->AddComponent<Light>();
    light->color = Color{1.0f, 0.5f, 0.25f, 0.0f};
    light->intensity = 2.0f;
    EXPECT_TRUE(test::VecNear(light->Direction(), Vec3(0.0f, 0.0f, 1.0f), 1e-6f));
    sun->GetTransform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // pitched down: shining straight down
    EXPECT_TRUE(test::VecNear(light->Direction(), Vec3(0.0f, -1.0f, 0.0f), 1e-6f));
    // Each colour channel is doubled by the intensity of 2, while alpha comes out as 1 although
    // the colour's own is 0.
    EXPECT_EQ(light->Radiance(), (Color{2.0f, 1.0f, 0.5f, 1.0f}));

    ASSERT_EQ(Light::All().size(), 1u);
    light->SetEnabled(false);
    EXPECT_TRUE(Light::All().empty());
}

}  // namespace
}  // namespace hl
