#include "shell/ui/ButtonTest.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Text.h"
#include "tests/shell/DeveloperToolsScene.h"

namespace {

class ButtonTestTest : public shelltest::DeveloperToolsScene {};

TEST_F(ButtonTestTest, TheKeyLoggerShowsTheLastOfTheHeldSystemKeys) {
    hl::GameObject* object = hl::GameObject::Create("Log");
    auto* text = object->AddComponent<hl::Text>();
    object->AddComponent<ButtonTest>()->log = text;
    struct Case {
        std::vector<hl::Key> held;
        const char* shown;
    };
    // Menu wins in both pairs, pressed first or second, so the order of pressing does not decide.
    const Case cases[] = {{{hl::Key::Home}, "Home"},
                          {{hl::Key::Escape}, "Escape"},
                          {{hl::Key::Home, hl::Key::Menu}, "Menu"},
                          {{hl::Key::Menu, hl::Key::Escape}, "Menu"}};
    for (const Case& c : cases) {
        for (hl::Key k : c.held) hl::Input::FeedKey(k, true);
        Frames(1);
        EXPECT_EQ(text->text, c.shown);
        for (hl::Key k : c.held) hl::Input::FeedKey(k, false);
        Frames(1);
    }
}

}  // namespace
