/*
 * Moves the focus slider by calling its operation and checks that the value reaches the
 * depth-of-field effect on the main camera and shapes its blur.
 */
#include "shell/ui/Sliders.h"

#include <gtest/gtest.h>

#include "platform/render/DepthOfField.h"
#include "tests/shell/DeveloperToolsScene.h"

namespace {

class SlidersTest : public shelltest::DeveloperToolsScene {};

TEST_F(SlidersTest, TheFocusSliderDrivesTheMainCamerasDepthOfField) {
    hl::GameObject* camera = hl::GameObject::Create("Camera");
    camera->tag = "MainCamera";
    auto* effect = camera->AddComponent<hl::DepthOfField>();
    auto* sliders = hl::GameObject::Create("Sliders")->AddComponent<Sliders>();
    // Sliders is never handed the effect and finds it by itself, so the tagged camera must be in
    // place before this frame.
    Frames(1);
    ASSERT_EQ(sliders->Effect(), effect);
    ASSERT_TRUE(sliders->CallOperation("Focus", 4.5f));
    EXPECT_FLOAT_EQ(effect->focusDistance, 4.5f);
    // The blur grows with the distance from the focus and is full past the range.
    EXPECT_FLOAT_EQ(effect->BlurAt(4.5f), 0.0f);
    // Half of the range past the focus gives half of the full blur.
    EXPECT_NEAR(effect->BlurAt(4.5f + effect->focusRange * 0.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(effect->BlurAt(100.0f), 1.0f);
}

}  // namespace
