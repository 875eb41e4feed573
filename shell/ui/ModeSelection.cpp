/*
 * Choosing and leaving are separate steps: NextScene only stores the level, while MoveToNext shows
 * the loading object and schedules delay. Neither calls the other, so MoveToNext alone goes on
 * with the level already stored.
 */
#include "shell/ui/ModeSelection.h"

#include <string>

#include "platform/services/Analytics.h"
#include "platform/core/Debug.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameData.h"
#include "shell/audio/SoundManager.h"

namespace {
constexpr float kMenuMusicVolume = 0.5f;
constexpr int kModeCount = 2;
}  // namespace

void ModeSelection::Start() {
    if (SoundManager* sound = SoundManager::instance) sound->PlayBGGamePlay(SoundType::MM, kMenuMusicVolume);
    hl::Ui::SetActive(LoadingObj, false);
}

void ModeSelection::NextScene(int LevelId) {
    // A mode outside the levels would leave the gameplay scene without a level; it is refused and
    // the stored level stays as it was.
    if (LevelId < 1 || LevelId > kModeCount) {
        hl::Debug::LogWarning("ModeSelection: no mode " + std::to_string(LevelId) +
                              "; the stored level is kept");
        return;
    }
    // Stored levels count from 0: mode 1 is kept as 0 and mode 2 as 1, the same numbers Splash
    // writes.
    GameData::LevelId(LevelId - 1);
    hl::Analytics::DesignEvent(LevelId == 2 ? "Zipline_Btn_click" : "SlackLine_Btn_click");
}

void ModeSelection::MoveToNext() {
    hl::Ui::SetActive(LoadingObj, true);
    Invoke("delay", kLoadDelay);
}

void ModeSelection::delay() {
    // Relative to the active scene, so it relies on the build order: from the mode menu, scene 1
    // in Splash, it loads scene 2.
    hl::SceneManager::LoadScene(hl::SceneManager::ActiveSceneIndex() + 1);
}

const hl::Operation* ModeSelection::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&ModeSelection::NextScene>("NextScene"),
        hl::Op<&ModeSelection::MoveToNext>("MoveToNext"),
        hl::Op<&ModeSelection::delay>("delay"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
