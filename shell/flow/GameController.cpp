/*
 * Moves the gameplay scene between its menu, the run and its end screens. Start calls Reset, which
 * shows the menu with the chosen level switched on; StartGame opens the run, and OnComplete or
 * OnFail closes it, switching screens, music volume, records and analytics together. Restart and
 * RestartGame leave by loading a scene. The level in play is the id stored in GameData, read
 * afresh at each step, so changing it in mid-run would change what the end reports.
 */
#include "shell/flow/GameController.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/services/Analytics.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/ui/Gui.h"
#include "platform/core/Routine.h"
#include "platform/core/Trace.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameData.h"
#include "shell/flow/LevelProperties.h"
#include "shell/flow/Records.h"
#include "shell/flow/RunStars.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/VibrationOld.h"

namespace {
constexpr float kRunMusicVolume = 0.5f;   // music while a run plays
constexpr float kFullMusicVolume = 1.0f;  // menu and end screens
constexpr int kSlacklineLevel = 0;
// The development level label, GUI pixels from the top left.
constexpr int kLevelLabelFontSize = 28;
constexpr float kLevelLabelMargin = 12.0f;
constexpr float kLevelLabelWidth = 420.0f;
constexpr float kLevelLabelHeight = 40.0f;

void CancelVibration() {
    VibrationOld::Cancel();
}
}  // namespace

void GameController::Awake() {
    if (!instance) instance = this;
}

void GameController::Start() {
    Reset();
}

void GameController::OnGUI() {
    if (!hl::Application::IsDevelopmentBuild()) return;
    // NOTE: built in a fixed buffer; the GUI pass runs every frame and must not allocate.
    char text[48];
    const int level = GameData::LevelId() + 1;
    const bool forced = LevelNo >= 1 && LevelNo <= static_cast<int>(levels.size());
    const int length = std::snprintf(text, sizeof text, forced ? "Level %d (LevelNo)" : "Level %d", level);
    // The longest text, "Level -2147483648 (LevelNo)", has 27 characters, so the length never
    // passes the buffer's end when the view is built from it below.
    if (length <= 0) return;
    hl::GuiStyle style;
    style.fontSize = kLevelLabelFontSize;
    style.textColor = hl::Color::kYellow;
    hl::Gui::Label(hl::Rect{kLevelLabelMargin, kLevelLabelMargin, kLevelLabelWidth, kLevelLabelHeight},
                   std::string_view(text, static_cast<std::size_t>(length)), style);
}

void GameController::Reset() {
    hl::Application::SetTargetFrameRate(hl::Screen::RefreshRate());
    // Runs before CurrentLevel below, which reads the id this may store.
    if (hl::Application::IsDevelopmentBuild()) ApplyDevelopmentLevel();

    // The levels are all switched off first, so that only the current one is left on, whichever
    // were active before.
    for (const hl::Ref<LevelProperties>& level : levels) {
        if (level) level->GetGameObject().SetActive(false);
    }
    hl::Ui::SetActive(MainMenuScreen, true);
    hl::Ui::SetActive(GamePlayScreen, false);
    hl::Ui::SetActive(LevelCompleteScreen, false);
    hl::Ui::SetActive(LevelFailScreen, false);
    hl::Ui::SetActive(SettingsScreen, false);

    if (LevelProperties* level = CurrentLevel()) {
        level->GetGameObject().SetActive(true);
        level->ActivateTask(false);
    }
    if (SoundManager* sound = SoundManager::instance) sound->PlayBGGamePlay(SoundType::BG, kFullMusicVolume);

    // Reset can also be called by name; without the cancel, a second call would add another
    // repeating timer.
    CancelInvoke();
    InvokeRepeating("CollectGarbage", kCollectGarbageSeconds, kCollectGarbageSeconds);
}

void GameController::ApplyDevelopmentLevel() {
    // LevelNo 0 forces nothing; a number outside the levels would leave no level to play.
    if (LevelNo == 0) return;
    if (LevelNo < 1 || LevelNo > static_cast<int>(levels.size())) {
        hl::Debug::LogWarning("GameController: LevelNo " + std::to_string(LevelNo) + " is outside 1.." +
                              std::to_string(levels.size()) + "; the stored level is kept");
        return;
    }
    // LevelNo counts from 1 and ids from 0, so LevelNo 2 stores id 1; the level stored before is
    // overwritten.
    GameData::LevelId(LevelNo - 1);
}

LevelProperties* GameController::CurrentLevel() {
    // Callers must check for null: it comes back when there are no levels, and an empty slot in
    // the list gives it too.
    if (levels.empty()) return nullptr;
    const int id = GameData::LevelId();
    if (id < 0 || id >= static_cast<int>(levels.size())) {
        hl::Debug::LogWarning("GameController: stored LevelId " + std::to_string(id) +
                              " is outside the levels; playing level 0 instead");
        // Repaired in the store too: the mini-game controllers fetch their level by the stored id.
        GameData::LevelId(0);
        return levels.front();
    }
    return levels[static_cast<std::size_t>(id)];
}

const char* GameController::ProgressionName() {
    return GameData::LevelId() == kSlacklineLevel ? "SlackLine" : "Zipline";
}

void GameController::StartGame() {
    // Both are told before the level's task starts, so that nothing the task does comes ahead of
    // them.
    Records::RunStarted();
    RunStars::RunStarted();
    hl::Ui::SetActive(MainMenuScreen, false);
    hl::Ui::SetActive(GamePlayScreen, true);
    if (LevelProperties* level = CurrentLevel()) level->StartTask();
    if (SoundManager* sound = SoundManager::instance) sound->ChangeBGGamePlayVol(kRunMusicVolume);
    hl::Analytics::ProgressionEvent(hl::ProgressionStatus::Start, ProgressionName());
}

void GameController::OnComplete() {
    Records::RunEnded(true);  // before the screen that shows them
    if (SoundManager* sound = SoundManager::instance) sound->ChangeBGGamePlayVol(kFullMusicVolume);
    hl::Ui::SetActive(GamePlayScreen, false);
    hl::Ui::SetActive(LevelCompleteScreen, true);
    StartCoroutine(Delay(CancelVibration, kCancelVibrationDelay));
    hl::Analytics::ProgressionEvent(hl::ProgressionStatus::Complete, ProgressionName());
}

void GameController::OnFail() {
    Records::RunEnded(false);
    // Only level id 1, the zipline, shows this panel; it is set before the fail screen appears.
    hl::Ui::SetActive(ScorePanle, GameData::LevelId() == 1);
    if (SoundManager* sound = SoundManager::instance) sound->ChangeBGGamePlayVol(kFullMusicVolume);
    hl::Ui::SetActive(GamePlayScreen, false);
    hl::Ui::SetActive(LevelFailScreen, true);
    if (SoundManager* sound = SoundManager::instance) sound->StopLoopSound();
    StartCoroutine(Delay(CancelVibration, kCancelVibrationDelay));
    // The score travels as the second progression name, in decimal, and as nothing else.
    hl::Analytics::ProgressionEvent(hl::ProgressionStatus::Fail, ProgressionName(),
                                    std::to_string(GameData::Score()));
}

void GameController::RestartGame() {
    // Goes to the scene one index before this one, so it needs an active index of at least 1;
    // Restart reloads the same scene.
    hl::SceneManager::LoadScene(hl::SceneManager::ActiveSceneIndex() - 1);
    if (SoundManager* sound = SoundManager::instance) sound->StopLoopSound();
    VibrationOld::Cancel();
    hl::Analytics::DesignEvent("Restart_btn_click");
}

void GameController::Restart() {
    hl::SceneManager::LoadScene(hl::SceneManager::ActiveSceneIndex());
    if (SoundManager* sound = SoundManager::instance) sound->StopLoopSound();
    VibrationOld::Cancel();
    // The event has the same name as RestartGame's, so the name alone doesn't tell the two apart.
    // AttractMode lifts its suppression only after this returns, so the restart that ends a
    // demonstration is covered too.
    hl::Analytics::DesignEvent("Restart_btn_click");
}

void GameController::SettingsBtn(bool action) {
    hl::Ui::SetActive(SettingsScreen, action);
    // Menu and settings take turns: true opens the settings, false goes back to the menu.
    hl::Ui::SetActive(MainMenuScreen, !action);
    VibrationOld::Cancel();
    hl::Analytics::DesignEvent("Setting_btn_click");
}

// Both parameters are taken by value because the coroutine outlives the call: its frame keeps the
// copies through the wait, where a reference could dangle. An empty callback is skipped after the
// wait.
hl::Routine GameController::Delay(std::function<void()> Callback, float t) {
    co_await hl::WaitForSeconds{t};
    if (Callback) Callback();
}

void GameController::CollectGarbage() {
    hl::Application::CollectGarbage();
    hl::Trace::Event("gc").Str("by", "GameController");
}

// Names not in the table go on to the base class. Reset schedules CollectGarbage by its name as a
// string, which the compiler doesn't check against the method, so a rename must change both.
const hl::Operation* GameController::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&GameController::Reset>("Reset"),
        hl::Op<&GameController::StartGame>("StartGame"),
        hl::Op<&GameController::OnComplete>("OnComplete"),
        hl::Op<&GameController::OnFail>("OnFail"),
        hl::Op<&GameController::RestartGame>("RestartGame"),
        hl::Op<&GameController::Restart>("Restart"),
        hl::Op<&GameController::SettingsBtn>("SettingsBtn"),
        hl::Op<&GameController::CollectGarbage>("CollectGarbage"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
