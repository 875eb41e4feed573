/*
 * Checks that each speed preset sets the engine's time scale together with gameSpeed, that the
 * keys choose the presets, and that motion follows game time. The key component holds a pointer to
 * the SlowMoController and passes the choice on to it, so both must be present for the keys to
 * work.
 */
#include "shell/flow/SlowMoController.h"

#include <gtest/gtest.h>

#include "content/scenes/TimeScaleKeys.h"
#include "shell/flow/Movement.h"
#include "tests/shell/DeveloperToolsScene.h"

namespace {

class SlowMoControllerTest : public shelltest::DeveloperToolsScene {};

TEST_F(SlowMoControllerTest, EachPresetSetsTheTimeScaleAndItsKeyChoosesIt) {
    hl::GameObject* tools = hl::GameObject::Create("Tools");
    auto* slowMo = tools->AddComponent<SlowMoController>();
    tools->AddComponent<content::TimeScaleKeys>()->presets = slowMo;
    struct Case {
        hl::Key key;
        float scale;
    };
    // Pause comes last on purpose: the reapply check after the loop relies on gameSpeed being 0.
    const Case cases[] = {{content::TimeScaleKeys::kSlow, 0.05f},
                          {content::TimeScaleKeys::kFast, 3.0f},
                          {content::TimeScaleKeys::kNormal, 1.0f},
                          {content::TimeScaleKeys::kPause, 0.0f}};
    for (const Case& c : cases) {
        hl::Input::FeedKey(c.key, true);
        Frames(1);
        // The release gets a frame of its own, so no key is still held when the next case begins.
        hl::Input::FeedKey(c.key, false);
        Frames(1);
        EXPECT_FLOAT_EQ(hl::Time::TimeScale(), c.scale) << static_cast<int>(c.key);
        EXPECT_FLOAT_EQ(slowMo->gameSpeed, c.scale);
    }
    // After a pause, the reapply key restores what gameSpeed holds: still 0.
    hl::Time::SetTimeScale(1.0f);
    hl::Input::FeedKey(content::TimeScaleKeys::kReapply, true);
    Frames(1);
    EXPECT_FLOAT_EQ(hl::Time::TimeScale(), 0.0f);
}

TEST_F(SlowMoControllerTest, PauseStopsGameTimeMotionUntilAnotherPreset) {
    hl::GameObject* cube = hl::GameObject::Create("Cube");
    cube->AddComponent<Movement>()->movementVector = hl::Vec3(0.0f, 0.0f, 2.0f);
    auto* slowMo = cube->AddComponent<SlowMoController>();
    Frames(30, 0.05f);  // 1.5 s at 2 units/s
    EXPECT_NEAR(cube->GetTransform().Position().z, 3.0f, 1e-3f);
    slowMo->PauseGame();
    // The same 30 frames that moved the cube 3 units now add nothing.
    Frames(30, 0.05f);
    EXPECT_NEAR(cube->GetTransform().Position().z, 3.0f, 1e-3f);
    slowMo->IncreaseGameSpeed();
    // At three times the speed, 10 frames of 0.05 s move the cube 0.5 x 3 x 2 = 3 units, from 3 to
    // 6.
    Frames(10, 0.05f);  // 0.5 s real, 1.5 s game
    EXPECT_NEAR(cube->GetTransform().Position().z, 6.0f, 1e-3f);
}

}  // namespace
