/*
 * A frame rate overlay is run once as a release build and once as a development build, with 60
 * frames of 20 ms each. The smoothed frame time must settle in both, while the label is drawn in
 * the second alone.
 */
#include "shell/ui/FPSDisplay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Gui.h"
#include "tests/shell/DeveloperToolsScene.h"

namespace {

class FPSDisplayTest : public shelltest::DeveloperToolsScene {};

TEST_F(FPSDisplayTest, TheFrameTimeOverlayDrawsOnlyInDevelopmentBuildsButAlwaysAverages) {
    hl::Screen::SetSize(1080, 1920);
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        hl::Application::SetDevelopmentBuild(development);
        // Clears the target first, so the 60 read below must come from adding the component.
        hl::Application::SetTargetFrameRate(-1);
        auto* display = hl::GameObject::Create("Fps")->AddComponent<FPSDisplay>();
        EXPECT_EQ(hl::Application::TargetFrameRate(), 60);
        // At weight 0.1, 60 frames leave 0.9^60, about 0.2 %, of the starting error.
        Frames(60, 0.02f);
        // The weight-0.1 average has all but closed on the 20 ms frames.
        EXPECT_NEAR(display->SmoothedFrameTime(), 0.02f, 0.001f);
        const auto labels = hl::Gui::Labels();
        if (!development) {
            EXPECT_TRUE(labels.empty());
        } else {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_FLOAT_EQ(labels[0].rect.height, 38.0f);  // 2 % of 1920, truncated
            EXPECT_FLOAT_EQ(labels[0].rect.width, 1080.0f);
            EXPECT_EQ(labels[0].style.fontSize, 114);
            EXPECT_EQ(std::string(labels[0].text).substr(0, 7), "20.0 ms");
            EXPECT_NE(std::string(labels[0].text).find("fps)"), std::string::npos);
        }
        // Without this, the first pass's overlay would draw a second label in the next pass.
        hl::DestroyImmediate(&display->GetGameObject());
    }
}

}  // namespace
