#pragma once

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace shelltest {

// An engine with the UI installed; the development flag, the time scale, the screen and the input
// are put back after each test.
class DeveloperToolsScene : public ::testing::Test {
protected:
    void SetUp() override {
        hl::UiSystem::Install(engine);
        hl::Input::Reset();
        wasDevelopment_ = hl::Application::IsDevelopmentBuild();
        screen_[0] = hl::Screen::Width();
        screen_[1] = hl::Screen::Height();
    }
    void TearDown() override {
        hl::Application::SetDevelopmentBuild(wasDevelopment_);
        hl::Time::SetTimeScale(1.0f);
        hl::Screen::SetSize(screen_[0], screen_[1]);
        hl::Input::Reset();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

    hl::test::TestEngine engine;

private:
    bool wasDevelopment_ = false;
    int screen_[2] = {0, 0};
};

}  // namespace shelltest
