/*
 * Builds a small gameplay scene inside a test engine for the shell tests to drive. The constructor
 * installs the services, creates the sound manager and registers the scenes, but the controller,
 * levels and tasks exist only after Load. Tests therefore set the task counts and the delay
 * between construction and Load, then advance time with Frames or Seconds. The tasks note the time
 * of each setup, which the tests compare with the moment they asked for it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/ScreenFader.h"
#include "platform/core/Time.h"
#include "platform/services/Vibration.h"
#include "shell/flow/Adapter.h"
#include "shell/flow/FogThings.h"
#include "shell/flow/GameController.h"
#include "shell/flow/LevelProperties.h"
#include "shell/audio/SoundManager.h"
#include "tests/support/TestEngine.h"

namespace shelltest {

// A task that records when it was started; it serves a stand-in mini-game object with a fog.
class TestAdapter : public Adapter {
public:
    std::vector<float> setupTimes;  // game seconds of each OnSetup
    hl::Ref<hl::GameObject> miniGame;
    // Held by value and handed out by address, so the pointer from MiniGameFog stays good as long
    // as the adapter lives.
    FogThings fog;

    void OnSetup() override { setupTimes.push_back(hl::Time::time()); }

protected:
    [[nodiscard]] hl::GameObject* MiniGameObject() const override { return miniGame; }
    [[nodiscard]] const FogThings* MiniGameFog() const override { return &fog; }
};

// The gameplay scene in small: a controller with its screens and two levels of stand-in tasks, as
// build index 2 (index 1 is an empty mode menu), plus a persistent sound manager with music and loop
// sources. Services are installed as the session does; analytics writes no file.
class ShellScene {
public:
    static constexpr float kDt = 0.05f;

    // Tasks per level; each task's Delay is taskDelay.
    std::vector<int> tasksPerLevel{1, 1};
    // Copied into each task during the build, so a change made after Load reaches only the tasks
    // of the next build.
    float taskDelay = 0.0f;

    // Filled by each build of scene 2.
    GameController* controller = nullptr;
    // The lists are cleared and refilled by each build, so pointers taken from them must be
    // fetched again after the scene is reloaded.
    std::vector<LevelProperties*> levels;
    // Indexed by level, then by task within the level: tasks[0][1] is the second task of the first
    // level.
    std::vector<std::vector<TestAdapter*>> tasks;
    std::vector<hl::GameObject*> miniGames;

    // These three are set in the constructor, outside the gameplay scene, so they can be used
    // before Load.
    SoundManager* sound = nullptr;
    hl::AudioSource* music = nullptr;
    hl::AudioSource* loop = nullptr;

    explicit ShellScene(bool withFader = true) {
        hl::PlayerPrefs::OpenInMemory();
        hl::Vibration::SetBackend(nullptr);
        hl::Audio::Install(engine);
        if (withFader) hl::ScreenFader::Install(engine);
        // Ends whatever an earlier test left running, and the log file is switched off before the
        // new start so that none is written.
        hl::Analytics::Shutdown();
        hl::Analytics::DisableLogFile();
        hl::Analytics::Initialize();
        BuildSoundManager();
        engine.RegisterScene(1, "menu", [] { hl::GameObject::Create("Menu"); });
        // The callback keeps this pointer, so the ShellScene must not be moved or copied while its
        // engine can still load the scene.
        engine.RegisterScene(2, "gameplay", [this] { Build(); });
    }
    // The body runs before the members are destroyed, so the engine still exists while the
    // services are closed.
    ~ShellScene() {
        hl::Analytics::Shutdown();
        hl::PlayerPrefs::Close();
    }

    void Load() { engine.LoadSceneNow(2); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // Rounds to the nearest frame, because a plain cast could lose one when the float division
    // lands just below a whole number: 0.55 s gives 11 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // An empty reference counts as not shown, so a screen that was never assigned fails a check
    // for being visible instead of crashing it.
    [[nodiscard]] static bool Shown(const hl::Ref<hl::GameObject>& object) {
        return object && object->ActiveSelf();
    }

    hl::test::TestEngine engine;

private:
    void BuildSoundManager() {
        hl::GameObject* object = hl::GameObject::Create("SoundManager");
        sound = object->AddComponent<SoundManager>();
        music = hl::GameObject::Create("Music", &object->GetTransform())->AddComponent<hl::AudioSource>();
        loop = hl::GameObject::Create("Loop", &object->GetTransform())->AddComponent<hl::AudioSource>();
        sound->_AudioSource = music;
        sound->_LoopAudioSource = loop;
        auto clip = [](const char* name) {
            return hl::AudioClip::Create(name, 1, 1000, std::vector<float>(4000, 0.1f));
        };
        sound->AudioClips = {{SoundType::BG, {clip("bg")}}, {SoundType::ZiplineDrag, {clip("drag")}}};
    }

    void Build() {
        controller = hl::GameObject::Create("GameController")->AddComponent<GameController>();
        auto screen = [](const char* name) { return hl::GameObject::Create(name); };
        controller->MainMenuScreen = screen("MainMenuScreen");
        controller->GamePlayScreen = screen("GamePlayScreen");
        controller->LevelCompleteScreen = screen("LevelCompleteScreen");
        controller->LevelFailScreen = screen("LevelFailScreen");
        controller->SettingsScreen = screen("SettingsScreen");
        controller->ScorePanle = screen("ScorePanle");
        levels.clear();
        tasks.clear();
        miniGames.clear();
        for (std::size_t l = 0; l < tasksPerLevel.size(); ++l) {
            // All tasks of a level share one mini-game object. It starts inactive, so finding it
            // active later shows that something switched it on.
            hl::GameObject* miniGame = hl::GameObject::Create("MiniGame" + std::to_string(l));
            miniGame->SetActive(false);
            miniGames.push_back(miniGame);
            auto* level =
                hl::GameObject::Create("Level" + std::to_string(l))->AddComponent<LevelProperties>();
            // This link carries the end of a level to the controller; through it the last task's
            // completion leads to the complete screen.
            level->onCompleted.Connect<&GameController::OnComplete>(controller);
            tasks.emplace_back();
            for (int t = 0; t < tasksPerLevel[l]; ++t) {
                auto* task = hl::GameObject::Create("Task" + std::to_string(l) + std::to_string(t),
                                                    &level->GetTransform())
                                 ->AddComponent<TestAdapter>();
                task->Delay = taskDelay;
                task->miniGame = miniGame;
                task->fog.Enable = true;
                // Colour and end distance differ by level so that a test can tell whose fog is in
                // use: level 0 has blue 0.4 and end 200, level 1 has 0.5 and 201.
                task->fog._Color = hl::Color{0.2f, 0.3f, 0.4f + 0.1f * static_cast<float>(l), 1.0f};
                task->fog.Mode = 1;
                task->fog.start = 10.0f;
                task->fog.end = 200.0f + static_cast<float>(l);
                // Both lists are filled in the same order, so tasks[l][t] is the task the level
                // holds at index t.
                level->Tasks.emplace_back(task);
                tasks.back().push_back(task);
            }
            levels.push_back(level);
            controller->levels.emplace_back(level);
        }
    }
};

}  // namespace shelltest
