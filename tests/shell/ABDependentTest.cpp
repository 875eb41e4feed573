#include "shell/flow/ABDependent.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/UiRect.h"
#include "shell/flow/GameData.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

TEST(ABDependentTest, ItsObjectStaysOnlyWhenTheScenarioShowsTheModeMenu) {
    // The match is exact, capitals included: "Zipline" hides the object while "zipline" counts as
    // an unknown name and lets it stay.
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
        // Inactive while the component is added, so the first check happens at the SetActive(true)
        // below, with the trace already capturing.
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

// The button left on a row whose partner hid moves to the row's middle, and back where it was laid
// out when the scenario shows the mode menu again.
TEST(ABDependentTest, ThePartnerOfAHiddenButtonIsCentredOnlyWhileItsPartnerHides) {
    const struct {
        const char* scenario;
        float x;
    } cases[] = {{"Manual", 170.0f}, {"SlackLine", 0.0f}, {"Zipline", 0.0f}, {"Other", 170.0f}};
    for (const auto& c : cases) {
        hl::PlayerPrefs::OpenInMemory();
        hl::test::TestEngine engine;
        GameData::Scenario(c.scenario);
        hl::GameObject* object = hl::GameObject::Create("RestartButton");
        object->SetActive(false);
        object->AddComponent<hl::UiRect>()->anchoredPosition = {170.0f, 190.0f};
        object->AddComponent<ABCentred>();
        object->SetActive(true);
        const auto* rect = object->GetComponent<hl::UiRect>();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.x) << c.scenario;
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 190.0f) << c.scenario;
        GameData::Scenario(c.x == 0.0f ? "Manual" : "Zipline");
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.x == 0.0f ? 170.0f : 0.0f) << c.scenario;
        hl::PlayerPrefs::Close();
    }
}

}  // namespace
