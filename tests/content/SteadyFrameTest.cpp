#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/services/Analytics.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/ScreenFader.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

namespace {

// The real scenes, set up the way a run sets them up, with a finger dragging over the screen.
class SteadyFrameTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        hl::PlayerPrefs::OpenInMemory();
        hl::Analytics::DisableLogFile();
        hl::Audio::Install(engine);
        hl::AnimationSystem::Install(engine);
        hl::UiSystem::Install(engine);
        hl::ScreenFader::Install(engine);
        content::RegisterScenes(engine);
    }
    void TearDown() override { hl::Analytics::Shutdown(); }

    void Frames(int count, bool drag) {
        for (int i = 0; i < count; ++i) {
            if (drag) hl::Input::FeedPointerMove(0, hl::Vec2(400.0f + static_cast<float>(i % 40) * 5.0f, 700.0f));
            engine.Tick(1.0f / 60.0f);
        }
    }

    hl::test::TestEngine engine;
};

TEST_P(SteadyFrameTest, ASceneAtRestOrUnderADragAllocatesNothingPerFrame) {
    engine.LoadSceneNow(GetParam());
    hl::Input::FeedPointerDown(0, hl::Vec2(400.0f, 700.0f));
    Frames(240, true);  // warm up: starts, first routine frames, scratch buffers at their size

    hl::test::AllocationCounter counter;
    Frames(240, true);
    EXPECT_EQ(counter.Count(), 0u) << "scene " << GetParam();
}

// The gameplay scene's main menu (with the rope and its camera rig behind it) and the rope lab,
// where the traveller crosses and the rope reshapes and rebuilds its mesh every frame.
INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrameTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& scene) { return "Scene" + std::to_string(scene.param); });

}  // namespace
