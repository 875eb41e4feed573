#include "shell/flow/AttractMode.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameController.h"

bool AttractMode::Showing(const hl::Ref<hl::GameObject>& screen) noexcept {
    const hl::GameObject* object = screen;
    return object != nullptr && object->ActiveInHierarchy();
}

void AttractMode::Update() {
    if (!Enabled) return;
    const float dt = hl::Time::UnscaledDeltaTime();
    if (demo_) {
        if (hl::Input::PersonActedThisFrame()) {
            EndDemo("input");
        } else if (Showing(LevelCompleteScreen) || Showing(LevelFailScreen)) {
            ending_ += dt;
            if (ending_ >= kLingerSeconds) EndDemo("over");
        }
        return;
    }
    if (!Showing(MainMenuScreen) || hl::Input::PersonActedThisFrame()) {
        idle_ = 0.0f;
        return;
    }
    idle_ += dt;
    if (idle_ >= kIdleSeconds) StartDemo();
}

void AttractMode::StartDemo() {
    GameController* controller = GameController::instance;
    if (controller == nullptr) return;
    // Nothing the demo does may reach the player's store or the analytics.
    hl::PlayerPrefs::BeginScratch();
    hl::Analytics::SetSuppressed(true);
    demo_ = true;
    ending_ = 0.0f;
    hl::Trace::Event("demo").Str("phase", "start");
    if (DemoLabel) hl::Ui::SetActive(DemoLabel, true);
    controller->StartGame();
}

void AttractMode::EndDemo(std::string_view cause) {
    demo_ = false;
    hl::Trace::Event("demo").Str("phase", "end").Str("cause", cause);
    // The menu comes back as the scene starts again; its restart reports nothing either.
    if (GameController* controller = GameController::instance) controller->Restart();
    hl::Analytics::SetSuppressed(false);
    hl::PlayerPrefs::EndScratch();
}

void AttractMode::OnDestroy() {
    // The scene went while a demo played (quit, a developer's key): the store is put back all the same.
    if (!demo_) return;
    demo_ = false;
    hl::Analytics::SetSuppressed(false);
    hl::PlayerPrefs::EndScratch();
}
