/*
 * Turns what the game shows into pointer events, once a frame. BeforeFrame looks for an end screen
 * first, then for a button to press, and only then steers the running mini-game. Balance or the
 * zipline pilot works out a drag, and Steer applies it to the one held finger, whose state
 * holding_ and finger_ carry from frame to frame.
 */
#include "app/run/Autoplay.h"

#include <cmath>
#include <optional>

#include "app/run/WalkerLean.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shell/flow/GameData.h"
#include "shell/input/FixedTouchField.h"
#include "slackline/BalanceWalk_MiniGame.h"

namespace app {

bool Autoplay::Screen::Showing() {
    if (!object) {
        // Hidden screens too: once found, the handle serves until its scene goes.
        for (const auto& candidate : hl::Engine::Current().Objects()) {
            if (candidate->name == name) {
                object = candidate.get();
                break;
            }
        }
    }
    const hl::GameObject* screen = object;
    return screen != nullptr && screen->ActiveInHierarchy();
}

bool Autoplay::Parse(std::string_view flag, Mode& mode) noexcept {
    if (flag == "--autoplay" || flag == "--autoplay=win") {
        mode = Mode::Win;
        return true;
    }
    if (flag == "--autoplay=fail") {
        mode = Mode::Fail;
        return true;
    }
    return false;
}

void Autoplay::BeforeFrame(double now, float dt) {
    if (done_) return;
    if (complete_.Showing() || failed_.Showing()) {
        Lift();
        if (tutorialRun_ && complete_.Showing()) {
            // The tutorial's run is over: on to the next, which the hand fails.
            if (now >= nextClick_) Click("RestartButton", now);
            // Returning before endedAt_ is set keeps a tutorial's end screen from starting the
            // countdown to done_.
            return;
        }
        // endedAt_ is negative until an end screen is first seen: seen at 10.0, it lets done_ turn
        // true at 13.0.
        if (endedAt_ < 0.0) endedAt_ = now;
        done_ = now - endedAt_ >= kLingerAfterEnd;
        return;
    }
    // A press takes the whole frame; when no button is found, or the pause is still running,
    // steering goes on.
    if (now >= nextClick_ && ClickFirst(now)) return;
    if (run_.Showing() && VisibleWalker() != nullptr) {
        Balance(dt);
    } else if (run_.Showing() && zipline_.Sees()) {
        Steer(zipline_.Drag(now, dt, mode_ == Mode::Fail), dt);
    } else {
        Lift();
    }
}

bool Autoplay::ClickFirst(double now) {
    const char* mode = GameData::LevelId() == 1 ? "ZiplineButton" : "SlackLineButton";
    // The first name that can be located is pressed, and the others wait for a later call.
    for (const char* name : {"AcceptButton", mode, playButton_}) {
        if (Click(name, now)) return true;
    }
    return false;
}

bool Autoplay::Click(const char* name, double now) {
    const std::optional<hl::Vec2> at = hl::Input::LocateNamed(name);
    if (!at) return false;
    Lift();
    hl::Input::FeedMousePosition(*at);
    hl::Input::FeedPointerDown(hl::Input::kMouse, *at);
    hl::Input::FeedPointerUp(hl::Input::kMouse);
    nextClick_ = now + kClickPause;
    return true;
}

bool Autoplay::HeldByTutorial() {
    const BalanceWalk_MiniGame* slackline = BalanceWalk_MiniGame::Instance.Get();
    return GameData::LevelId() != 1 && slackline != nullptr && slackline->isTutorial;
}

void Autoplay::Balance(float dt) {
    // VisibleWalker must not be null here, which BeforeFrame checks just before the call. A lean
    // of 4 degrees growing by 8 a second gives a drag of 2.2 * (4 + 8 * 0.25) = 13.2; one
    // shrinking by 16 a second gives 0, so the hand eases off before the walker is upright.
    const WalkerLean::Reading lean = lean_.Read(*VisibleWalker(), dt);
    // A head to the left means a lean the game counts negative: drag right to bring it back.
    float drag = kGain * (lean.lean + lean.rate * kLookAhead);
    const bool tutorial = mode_ == Mode::Fail && HeldByTutorial();
    // Kept for BeforeFrame, which reads it once the end screen is up.
    tutorialRun_ = tutorial;
    if (mode_ == Mode::Fail && !tutorial) drag = -drag - 1.0f;  // the wrong way, and never quite still
    Steer(drag, dt);
}

void Autoplay::Steer(float drag, float dt) {
    const float width = static_cast<float>(hl::Screen::Width());
    if (!holding_) {
        finger_ = hl::Vec2(width * 0.5f, static_cast<float>(hl::Screen::Height()) * kPressHeight);
        hl::Input::FeedPointerDown(kFinger, finger_);
        holding_ = true;
        // The press has this frame to itself: the drag is dropped, and moves start with the next
        // call.
        return;
    }
    const float most = kMaxDragPerSecond * dt;
    // The limit is in reference pixels (48 for a dt of 0.02), so the clamp comes before the
    // division that turns the drag into screen pixels.
    drag = hl::Mathf::Clamp(drag, -most, most) / FixedTouchField::ReferenceScale();

    const float next = finger_.x + drag;
    // On a screen 1000 pixels wide the finger stays between 150 and 850.
    if (next < width * kEdgeMargin || next > width * (1.0f - kEdgeMargin)) {
        Lift();  // out of room: lift the finger; it comes down in the middle next frame
        return;
    }
    finger_.x = next;
    hl::Input::FeedPointerMove(kFinger, finger_);
}

void Autoplay::Lift() {
    if (!holding_) return;
    hl::Input::FeedPointerUp(kFinger);
    holding_ = false;
}

}  // namespace app
