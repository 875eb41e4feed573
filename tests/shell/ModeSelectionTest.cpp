/*
 * Asks the mode menu for two modes that exist and two that do not, and checks the stored level,
 * the analytics event and the log after each.
 */
#include "shell/ui/ModeSelection.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/flow/GameData.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

TEST(ModeSelectionTest, AModeOutsideTheLevelsIsRefusedAndKeepsTheStoredLevel) {
    // An accepted mode stores its number less one: mode 1 gives level 0 and mode 2 gives level 1.
    // Mode 2 leaves the same value as a refusal would, so there the event tells the two apart.
    const struct {
        int mode;
        int stored;  // LevelId afterwards, from 1 before
        const char* event;
    } cases[] = {{1, 0, "SlackLine_Btn_click"}, {2, 1, "Zipline_Btn_click"}, {0, 1, nullptr}, {3, 1, nullptr}};
    for (const auto& c : cases) {
        hl::PlayerPrefs::OpenInMemory();
        hl::Analytics::DisableLogFile();
        hl::Analytics::Initialize();
        {
            // The inner block ends the trace and the engine before analytics and the preferences
            // are closed.
            hl::test::TestEngine engine;
            GameData::LevelId(1);
            auto* menu = hl::GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
            hl::test::TraceCapture trace;
            menu->NextScene(c.mode);
            EXPECT_EQ(GameData::LevelId(), c.stored) << "mode " << c.mode;
            const auto events = trace.Events("analytics");
            // A null event marks a refused mode: nothing goes to analytics, but one line is
            // logged.
            if (c.event == nullptr) {
                EXPECT_TRUE(events.empty()) << "mode " << c.mode;
                EXPECT_EQ(trace.Events("log").size(), 1u) << "mode " << c.mode;
            } else {
                ASSERT_EQ(events.size(), 1u) << "mode " << c.mode;
                EXPECT_EQ(events[0]["id"], c.event);
            }
        }
        hl::Analytics::Shutdown();
        hl::PlayerPrefs::Close();
    }
}

}  // namespace
