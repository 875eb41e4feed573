#include "shell/flow/ABDependent.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/flow/GameData.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

TEST(ABDependentTest, ItsObjectStaysOnlyWhenTheScenarioShowsTheModeMenu) {
    const struct {
        const char* scenario;
        bool stays;
    } cases[] = {
        {"Manual", true}, {"SlackLine", false}, {"Zipline", false}, {"Other", true}, {"zipline", true}};
    for (const auto& c : cases) {
        hl::PlayerPrefs::OpenInMemory();
        hl::test::TestEngine engine;
        GameData::Scenario(c.scenario);
        hl::GameObject* object = hl::GameObject::Create("HomeButton");
        object->SetActive(false);
        object->AddComponent<ABDependent>();
        {
            hl::test::TraceCapture trace;
            object->SetActive(true);
            EXPECT_EQ(trace.Events("hide").size(), c.stays ? 0u : 1u) << "hidden in the trace: " << c.scenario;
        }
        EXPECT_EQ(object->ActiveSelf(), c.stays) << c.scenario;
        // Checked again on every appearance.
        GameData::Scenario(c.stays ? "Zipline" : "Manual");
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_EQ(object->ActiveSelf(), !c.stays) << c.scenario;
        hl::PlayerPrefs::Close();
    }
}

}  // namespace
