#include "app/run/KeyPlay.h"

#include "app/run/WalkerLean.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiFocus.h"
#include "shell/flow/GameData.h"
#include "shell/input/KeyLean.h"

namespace app {

namespace {

// An object of the scene by name, shown now; nullptr when there is none.
hl::GameObject* Showing(std::string_view name) noexcept {
    for (const auto& object : hl::Engine::Current().Objects()) {
        if (object->name == name && object->ActiveInHierarchy()) return object.get();
    }
    return nullptr;
}

}  // namespace

void KeyPlay::Tap(hl::Key key, double now) {
    hl::Input::FeedKey(key, true);
    tapped_ = key;
    nextTap_ = now + kKeyPause;
}

void KeyPlay::Hold(hl::Key key) {
    if (key == held_) return;
    if (held_ != hl::Key::None) hl::Input::FeedKey(held_, false);
    if (key != hl::Key::None) hl::Input::FeedKey(key, true);
    held_ = key;
}

bool KeyPlay::UseMenus(double now) {
    const char* mode = GameData::LevelId() == 1 ? "ZiplineButton" : "SlackLineButton";
    for (const char* name : {"AcceptButton", mode, playButton_}) {
        const hl::GameObject* wanted = Showing(name);
        if (wanted == nullptr) continue;
        Hold(hl::Key::None);
        if (now < nextTap_) return true;
        // Tab until the ring is on the button, then Return.
        Tap(hl::UiFocus::Instance().Shown() == wanted ? hl::Key::Return : hl::Key::Tab, now);
        return true;
    }
    return false;
}

void KeyPlay::Balance(float dt) {
    const WalkerLean::Reading lean = lean_.Read(*VisibleWalker(), dt);
    // A head to the left is a lean the game counts negative: the right arrow brings it back.
    const float ahead = lean.lean + lean.rate * kLookAhead;
    if (ahead > kDeadBand) {
        Hold(hl::Key::Right);
    } else if (ahead < -kDeadBand) {
        Hold(hl::Key::Left);
    } else {
        Hold(hl::Key::None);
    }
}

void KeyPlay::Steer(double now, float dt) {
    // The drag a finger would make this frame, against what one frame of a held key gives.
    const float drag = zipline_.Drag(now, dt, false);
    const float halfKey = 0.5f * KeyLean::kPixelsPerSecond * dt;
    if (drag > halfKey) {
        Hold(hl::Key::Right);
    } else if (drag < -halfKey) {
        Hold(hl::Key::Left);
    } else {
        Hold(hl::Key::None);
    }
}

void KeyPlay::BeforeFrame(double now, float dt) {
    if (tapped_ != hl::Key::None) {
        hl::Input::FeedKey(tapped_, false);
        tapped_ = hl::Key::None;
    }
    if (done_) return;
    if (Showing("LevelCompleteScreen") != nullptr || Showing("LevelFailScreen") != nullptr) {
        Hold(hl::Key::None);
        if (endedAt_ < 0.0) endedAt_ = now;
        done_ = now - endedAt_ >= kLingerAfterEnd;
        return;
    }
    if (UseMenus(now)) return;
    if (Showing("GamePlayScreen") != nullptr && VisibleWalker() != nullptr) {
        Balance(dt);
    } else if (Showing("GamePlayScreen") != nullptr && zipline_.Sees()) {
        Steer(now, dt);
    } else {
        Hold(hl::Key::None);
    }
}

}  // namespace app
