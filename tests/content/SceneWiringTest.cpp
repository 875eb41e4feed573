#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/GameScenes.h"
#include "tests/support/TraceCapture.h"

namespace {

// Every scene, built the way a run builds it, wires its buttons to operations their targets have:
// a wrong name would be logged (and stop a debug build) when the scene is built.
class SceneWiringTest : public hl::test::GameScenesTest {
protected:
    void TearDown() override {
        hl::UiSystem::Uninstall(engine);
        GameScenesTest::TearDown();
    }
};

TEST_F(SceneWiringTest, EveryButtonOfEverySceneFindsItsOperationAndNoBuildLogsAnError) {
    ASSERT_GT(engine.SceneCount(), 2);
    for (int scene = 0; scene < engine.SceneCount(); ++scene) {
        if (!engine.HasScene(scene)) continue;  // an index kept free for a scene to come
        SCOPED_TRACE("scene " + std::to_string(scene));
        hl::test::TraceCapture trace;
        engine.LoadSceneNow(scene);
        std::size_t bindings = 0;
        for (const auto& object : engine.Objects()) {
            std::vector<hl::Button*> buttons;
            object->GetComponents(buttons);
            for (const hl::Button* button : buttons) bindings += button->onClick.Bindings().size();
        }
        for (const nlohmann::json& log : trace.Events("log")) {
            const std::string text = log["text"];
            EXPECT_FALSE(text.starts_with("error: ")) << text;
        }
        // The splash, the mode menu and the gameplay scene wire their buttons by name.
        if (scene <= 2) {
            EXPECT_GT(bindings, 0u);
        }
    }
}

}  // namespace
