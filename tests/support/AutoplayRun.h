#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/run/Autoplay.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "tests/support/GameScenes.h"

namespace hl::test {

// Whole runs of the real game in process (GameScenesTest), the autoplay hand playing before each
// frame. A test sets the store it wants and
// loads the first scene itself, then drives the frames with Frame and Until.
class AutoplayRun : public GameScenesTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void TearDown() override {
        engine.Shutdown();
        GameScenesTest::TearDown();
        PlayerPrefs::Close();
    }

    // One frame of kDt, the hand (when there is one) playing first.
    void Frame() {
        now_ += kDt;
        if (hand) hand->BeforeFrame(now_, kDt);
        engine.Tick(kDt);
    }
    // Frames until `done` holds, at most `seconds` of them; false when it never did.
    template <class F>
    bool Until(F done, double seconds) {
        for (double t = 0.0; t < seconds; t += kDt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static bool Showing(const char* screen) {
        const GameObject* object = GameObject::Find(screen);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // A mouse click on the named button, fed for the next frame.
    void Click(const char* name) {
        const std::optional<Vec2> at = Input::LocateNamed(name);
        ASSERT_TRUE(at.has_value()) << name;
        Input::FeedMousePosition(*at);
        Input::FeedPointerDown(Input::kMouse, *at);
        Input::FeedPointerUp(Input::kMouse);
    }

    std::unique_ptr<app::Autoplay> hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Win);

private:
    double now_ = 0.0;
};

}  // namespace hl::test
