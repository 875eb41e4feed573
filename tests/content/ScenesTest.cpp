#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/labs/CharacterLabDriver.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameScenes.h"

namespace {

// A scene by its build index.
struct SceneCase {
    const char* name;
    int index;
};

void PrintTo(const SceneCase& scene, std::ostream* os) { *os << scene.name << " (scene " << scene.index << ")"; }

// The real scenes, set up the way a run sets them up, with a finger dragging over the screen.
class ScenesTest : public hl::test::GameScenesTest {
protected:
    void Frames(int count, bool drag) {
        for (int i = 0; i < count; ++i) {
            if (drag) hl::Input::FeedPointerMove(0, hl::Vec2(400.0f + static_cast<float>(i % 40) * 5.0f, 700.0f));
            engine.Tick(1.0f / 60.0f);
        }
    }

    void Press(hl::Key key) {
        hl::Input::FeedKey(key, true);
        engine.Tick(1.0f / 60.0f);
        hl::Input::FeedKey(key, false);
        engine.Tick(1.0f / 60.0f);
    }

};

class ScenesSteadyFrameTest : public ScenesTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ScenesSteadyFrameTest, ASceneAtRestOrUnderADragAllocatesNothingPerFrame) {
    engine.LoadSceneNow(GetParam().index);
    hl::Input::FeedPointerDown(0, hl::Vec2(400.0f, 700.0f));
    Frames(240, true);  // warm up: starts, first routine frames, scratch buffers at their size

    hl::test::AllocationCounter counter;
    Frames(240, true);
    EXPECT_EQ(counter.Count(), 0u) << GetParam().name;
}

// The gameplay scene's main menu (with the rope and its camera rig behind it) and the rope lab,
// where the traveller crosses and the rope reshapes and rebuilds its mesh every frame.
INSTANTIATE_TEST_SUITE_P(Scenes, ScenesSteadyFrameTest,
                         ::testing::Values(SceneCase{"Gameplay", 2}, SceneCase{"RopeLab", 3}),
                         [](const ::testing::TestParamInfo<SceneCase>& scene) { return std::string(scene.param.name); });

// The character lab: every character animating, taking turns through all its states, and then the
// same with the walker's ragdoll lying on the stage.
TEST_F(ScenesTest, TheCharacterLabAllocatesNothingPerFrameWithEveryoneAnimatingAndARagdollDown) {
    using Lab = content::CharacterLabDriver;
    engine.LoadSceneNow(4);
    // A full round of turns first, so every state has been shown once.
    const int round = static_cast<int>(9 * Lab::kSecondsPerState * 60.0f) + 60;
    Frames(round, false);

    hl::test::AllocationCounter animating;
    std::uint64_t library = hl::detail::PhysicsLibraryAllocations();
    Frames(600, false);  // takes in two changes of state
    EXPECT_EQ(animating.Count(), 0u) << "with everyone animating";
    EXPECT_EQ(hl::detail::PhysicsLibraryAllocations(), library);

    Press(hl::Key::R);  // the walker is chosen first
    Frames(400, false);  // down, and come to rest
    auto* lab = hl::FindObjectOfType<Lab>();
    ASSERT_NE(lab, nullptr);
    ASSERT_TRUE(lab->Of(Lab::Kind::Walker).down);
    hl::test::AllocationCounter resting;
    library = hl::detail::PhysicsLibraryAllocations();
    Frames(600, false);
    EXPECT_EQ(resting.Count(), 0u) << "with the walker's ragdoll resting";
    EXPECT_EQ(hl::detail::PhysicsLibraryAllocations(), library);
    EXPECT_LT(lab->FastestBody(Lab::Kind::Walker), 0.05f) << "the ragdoll has come to rest";
}

}  // namespace
