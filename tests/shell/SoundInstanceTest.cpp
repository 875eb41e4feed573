/*
 * Checks when a SoundInstance fires its one-shot, with the music source's one-shot count from the
 * shared scene as the evidence.
 */
#include "shell/audio/SoundInstance.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "tests/shell/SoundManagerScene.h"

namespace {

// A plain object plays on each appearance, a button on each press.
class SoundInstanceTest : public shelltest::SoundManagerScene {};

TEST_F(SoundInstanceTest, APlainObjectPlaysEachTimeItAppears) {
    hl::GameObject* object = hl::GameObject::Create("Gust");
    auto* sound = object->AddComponent<SoundInstance>();
    sound->Sound = SoundType::BtnClick;
    // No frame has run since the component was added, so the first play does not wait for a tick.
    EXPECT_EQ(music->OneShotCount(), 1u);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(music->OneShotCount(), 2u);
}

TEST_F(SoundInstanceTest, AButtonPlaysOnEachPressAndNotWhenItAppears) {
    hl::GameObject* object = hl::GameObject::Create("Button");
    auto* button = object->AddComponent<hl::Button>();
    object->AddComponent<SoundInstance>();
    // The frame gives deferred start-up work a chance to run, so a play that came late would still
    // be caught here.
    Frames(1);
    EXPECT_EQ(music->OneShotCount(), 0u);
    button->Press();
    button->Press();
    EXPECT_EQ(music->OneShotCount(), 2u);
}

}  // namespace
