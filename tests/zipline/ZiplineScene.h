/*
 * Builds a small playable zipline in memory and steps it frame by frame for tests. The constructor
 * installs the services and registers Build as scene 2; a test then sets the public options, calls
 * Veteran if it wants no tutorial, and calls Load or Play. Loading runs Build, which reads the
 * options and refills the raw pointers, so an option changed afterwards has no effect until the
 * next load. Frames then ticks the engine by the fixed step on which the tests base their
 * arithmetic.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Curve.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Vibration.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Image.h"
#include "content/scenes/ZiplineCourse.h"
#include "shell/input/FixedTouchField.h"
#include "shell/flow/GameController.h"
#include "shell/flow/LevelProperties.h"
#include "shell/audio/SoundManager.h"
#include "zipline/ZipLine_Adapter.h"
#include "rope/DynamicRope.h"
#include "zipline/HungHurdle.h"
#include "zipline/SpawnHurrdles.h"
#include "zipline/ZipLineTrigger.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace ziptest {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr float kLineLength = 20.0f;

// A straight line along +z from its object's origin, kLineLength long, fully pulled toward its
// traveller's mid point.
inline DynamicRope* MakeLine(const std::string& name, hl::Transform* parent = nullptr) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    auto* spline = object->AddComponent<hl::Spline>();
    spline->AddNode(hl::Vec3(0.0f), hl::Vec3(0.0f));
    spline->AddNode(hl::Vec3(0.0f, 0.0f, kLineLength), hl::Vec3(0.0f, 0.0f, kLineLength));
    auto* rope = object->AddComponent<DynamicRope>();
    rope->splineRope = spline;
    // The first two curves are flat, 1 and 0, so they read the same at any input from 0 to 1; only
    // the third varies, returning its input.
    rope->gainInterestBehave = hl::Curve::Constant(0.0f, 1.0f, 1.0f);
    rope->shakeOnXBehave = hl::Curve::Constant(0.0f, 1.0f, 0.0f);
    rope->fallingRopeBehave = hl::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    rope->slowlyReset = 20.0f;  // the rider sits on the curve, no blend
    return rope;
}

// The gameplay scene in small, as build index 2: the game controller with its screens and two
// levels (the zipline level's one task is a ZipLine_Adapter), the zipline controller
// with its lines, a tutorial line, hints, boost bar and trail, a finish point, and the rider. The
// rider's body is its own object: it slides along the line and tilts. Services are installed as the
// session does; analytics writes no file.
class ZiplineScene {
public:
    // --- what the next build makes ---
    int lines = 3;
    bool endless = false;
    // Copied to the controller's RopesCount and independent of `lines`, which decides how many
    // ropes are built and where the finish stands. A test that changes one usually has to consider
    // the other.
    int ropesCount = 3;
    float riderSpeed = 20.0f;  // hundredths of a line per second: 5 s a line
    std::vector<std::string> hurdleNames{"Log", "Crate", "Beam"};
    // Fractions a spawner under each line hangs hurdles at (none when empty).
    std::vector<float> spawnAt;

    // --- filled by each build ---
    GameController* game = nullptr;
    ZipLine_miniGame* zip = nullptr;
    ZiplinePlayer* rider = nullptr;
    ZipLineTrigger* trigger = nullptr;
    DynamicRope* tutorialLine = nullptr;
    std::vector<DynamicRope*> ropes;
    // Stays empty unless spawnAt has entries; then it holds one spawner per line, in the order of
    // `ropes`.
    std::vector<SpawnHurrdles*> spawners;
    hl::GameObject* leftHint = nullptr;
    hl::GameObject* rightHint = nullptr;
    hl::GameObject* boostBar = nullptr;
    hl::Image* boostFill = nullptr;
    hl::GameObject* trail = nullptr;
    hl::GameObject* confetti = nullptr;
    hl::GameObject* panel = nullptr;
    hl::Transform* finish = nullptr;
    hl::GameObject* finishCam = nullptr;
    // Set once by BuildSoundManager in the constructor; Build leaves it alone, so it is valid
    // before the first load.
    hl::AudioSource* loop = nullptr;

    ZiplineScene() {
        hl::PlayerPrefs::OpenInMemory();
        hl::Vibration::SetBackend(nullptr);
        hl::Audio::Install(engine);
        // Ends any session an earlier scene left running, and turns the log file off before
        // Initialize starts the new one.
        hl::Analytics::Shutdown();
        hl::Analytics::DisableLogFile();
        hl::Analytics::Initialize();
        BuildSoundManager();
        // The callback keeps `this` and runs only at a load, so options set after construction
        // still count. The scene object must stay where it is while the engine lives.
        engine.RegisterScene(2, "gameplay", [this] { Build(); });
        FixedTouchField::TouchDist = hl::Vec2(0.0f);
        FixedTouchField::Pressed = false;
    }
    // Analytics is shut down while the preferences are still open. The engine, being a member, is
    // destroyed only after this body has run.
    ~ZiplineScene() {
        hl::Analytics::Shutdown();
        hl::PlayerPrefs::Close();
    }

    // Not the tutorial: the counter has passed 2.
    static void Veteran() { hl::PlayerPrefs::SetInt("Tutorial", 5); }

    // The scene opens on the zipline level's main menu.
    void Load() {
        // Index 1 is the zipline level in the list Build hands to the controller. The preference
        // has to be written before the load for the new scene to open on it.
        hl::PlayerPrefs::SetInt("LevelId", 1);
        engine.LoadSceneNow(2);
        Frames(1);
    }
    // Loads and presses play.
    void Play() {
        Load();
        game->StartGame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // Adding 0.5 rounds to the nearest frame. Two seconds divided by a float 1/60 may land just
    // under 120, and plain truncation would then run 119 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    // Frames until the rider's line index reaches `index` (or a limit).
    void RideUntilLine(int index, int limit = 6000) {
        // The default limit is 6000 frames, or 100 seconds, enough for about 20 lines at 5 seconds
        // each. Reaching it is not reported, so a test should check CurrentRopeIndex afterwards.
        for (int i = 0; i < limit && zip->CurrentRopeIndex != index; ++i) Frames(1);
    }

    // Declared as the last data member, so it is destroyed first, while the options and pointer
    // lists that Build uses still exist.
    hl::Engine engine;

private:
    void BuildSoundManager() {
        hl::GameObject* object = hl::GameObject::Create("SoundManager");
        auto* sound = object->AddComponent<SoundManager>();
        auto* music = hl::GameObject::Create("Music", &object->GetTransform())->AddComponent<hl::AudioSource>();
        loop = hl::GameObject::Create("Loop", &object->GetTransform())->AddComponent<hl::AudioSource>();
        sound->_AudioSource = music;
        sound->_LoopAudioSource = loop;
        auto clip = [](const char* name) {
            return hl::AudioClip::Create(name, 1, 1000, std::vector<float>(4000, 0.1f));
        };
        sound->AudioClips = {{SoundType::ZiplineDrag, {clip("drag")}}, {SoundType::GlassCrash, {clip("glass")}},
                             {SoundType::BoostPick, {clip("boost")}}, {SoundType::Finish, {clip("finish")}},
                             {SoundType::Fail, {clip("fail")}}};
    }

    void Build() {
        game = hl::GameObject::Create("GameController")->AddComponent<GameController>();
        // The names are compared as text with the chain below, so the odd spelling of the last one
        // must match in both places; a mismatch would leave that screen unassigned.
        for (const char* name : {"MainMenuScreen", "GamePlayScreen", "LevelCompleteScreen", "LevelFailScreen",
                                 "SettingsScreen", "ScorePanle"}) {
            hl::GameObject* screen = hl::GameObject::Create(name);
            const std::string n = name;
            if (n == "MainMenuScreen") game->MainMenuScreen = screen;
            if (n == "GamePlayScreen") game->GamePlayScreen = screen;
            if (n == "LevelCompleteScreen") game->LevelCompleteScreen = screen;
            if (n == "LevelFailScreen") game->LevelFailScreen = screen;
            if (n == "SettingsScreen") game->SettingsScreen = screen;
            if (n == "ScorePanle") game->ScorePanle = screen;
        }
        // Has no tasks here; it takes index 0 so that the zipline level sits at index 1, where
        // Load expects it.
        auto* slacklineLevel = hl::GameObject::Create("SlacklineLevel")->AddComponent<LevelProperties>();
        auto* ziplineLevel = hl::GameObject::Create("ZiplineLevel")->AddComponent<LevelProperties>();
        auto* task = hl::GameObject::Create("ZiplineTask", &ziplineLevel->GetTransform())->AddComponent<ZipLine_Adapter>();
        ziplineLevel->Tasks = {task};
        for (LevelProperties* level : {slacklineLevel, ziplineLevel}) level->onCompleted.Connect<&GameController::OnComplete>(game);
        game->levels = {slacklineLevel, ziplineLevel};

        zip = hl::GameObject::Create("Zipline")->AddComponent<ZipLine_miniGame>();
        task->controller = zip;
        zip->IsEndLess = endless;
        zip->RopesCount = ropesCount;
        zip->BoostTime = 3.0f;
        zip->BarColor = hl::Gradient::TwoColor(hl::Color::kRed, hl::Color::kGreen);
        for (const std::string& name : hurdleNames) {
            // The name is captured by value, so each template keeps its own text even if
            // hurdleNames is changed after the build.
            zip->HurrdlesModels.emplace_back(name, [name](hl::Transform* parent) {
                hl::GameObject* hurdle = hl::GameObject::Create(name, parent);
                hurdle->AddComponent<HungHurdle>();
                return hurdle;
            });
        }
        zip->BoostPickParticle = hl::Prefab("BoostPick", [](hl::Transform* parent) {
            hl::GameObject* effect = hl::GameObject::Create("BoostPick", parent);
            effect->AddComponent<hl::ParticleSystem>()->maxParticles = 16;
            return effect;
        });

        tutorialLine = MakeLine("TutorialLine");
        zip->TutorialRope = tutorialLine;
        // Build runs again at each load, and without clearing, the lists would still hold the
        // pointers of the previous scene.
        ropes.clear();
        spawners.clear();
        for (int i = 0; i < lines; ++i) {
            // MakeLine sets no position, so the lines all start at the same place; laying them out
            // is left to the controller.
            DynamicRope* rope = MakeLine("Line" + std::to_string(i));
            ropes.push_back(rope);
            zip->allRopes.emplace_back(rope);
            if (!spawnAt.empty()) {
                auto* spawner = hl::GameObject::Create("Hurdles", &rope->GetTransform())->AddComponent<SpawnHurrdles>();
                spawner->Position = spawnAt;
                spawner->controller = zip;
                spawners.push_back(spawner);
            }
        }

        panel = hl::GameObject::Create("ZiplinePanel");
        leftHint = hl::GameObject::Create("LeftTutorial", &panel->GetTransform());
        rightHint = hl::GameObject::Create("RightTutorial", &panel->GetTransform());
        boostBar = hl::GameObject::Create("BoostBar", &panel->GetTransform());
        boostFill = hl::GameObject::Create("BoostFill", &boostBar->GetTransform())->AddComponent<hl::Image>();
        boostFill->type = hl::Image::Type::Filled;
        zip->GamePanel = panel;
        zip->LeftTutorial = leftHint;
        zip->RightTutorial = rightHint;
        zip->BoostBar = boostBar;
        zip->BoostFillBar = boostFill;

        finish = &hl::GameObject::Create("Finish")->GetTransform();
        // Three lines of 20 put the finish at z = 20 * 3 + 3 = 63, which is 3 units past the lines
        // when they lie end to end.
        finish->SetPosition(hl::Vec3(0.0f, -2.0f, kLineLength * static_cast<float>(lines) + 3.0f));
        zip->winningTrigger = finish;
        confetti = hl::GameObject::Create("Confetti");
        confetti->SetActive(false);
        zip->Confetti = confetti;

        hl::GameObject* riderObject = hl::GameObject::Create("Rider");
        rider = riderObject->AddComponent<ZiplinePlayer>();
        trigger = riderObject->AddComponent<ZipLineTrigger>();
        rider->moveSpeed = riderSpeed;
        rider->moveSpeedClamp = hl::Vec2(1.0f, 100.0f);
        rider->ropeMidPoint = &hl::GameObject::Create("MidPoint", &riderObject->GetTransform())->GetTransform();
        finishCam = hl::GameObject::Create("FinishCam", &riderObject->GetTransform());
        rider->FinishCamAdapter = finishCam;
        // The body is the rider's own object, so tilting it also carries the mid point, finish
        // camera, spine and legs, which are its children.
        rider->playerBody.targetObject = &riderObject->GetTransform();
        // The straight curve from (-1, -1) to (1, 1) returns its input, so a pose is simply the
        // lean times its limit. A lean of 0.5 means 15 degrees for the body, 7.5 for the spine and
        // 0.5 for the legs, apart from sign.
        rider->playerBody.Behaviour = hl::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
        rider->playerBody.LimitAngle = 30;
        rider->playerSpine.targetObject = &hl::GameObject::Create("Spine", &riderObject->GetTransform())->GetTransform();
        rider->playerSpine.Behaviour = hl::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
        rider->playerSpine.LimitAngle = 15;
        rider->dynamicRod.targetObject = &hl::GameObject::Create("Legs", &riderObject->GetTransform())->GetTransform();
        rider->dynamicRod.Behaviour = hl::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
        rider->dynamicRod.LimitAngle = 1;
        zip->currentPlayer = rider;
        // The wiring comes from the course's content code, not a copy kept here, so a change to it
        // reaches these tests too. It runs after the rider's parts and currentPlayer are set.
        content::WireZiplineRider(*zip, *rider);

        trail = hl::GameObject::Create("BoostTrail", &riderObject->GetTransform());
        for (const char* name : {"Sparks", "Streaks"}) {
            auto* system = hl::GameObject::Create(name, &trail->GetTransform())->AddComponent<hl::ParticleSystem>();
            system->maxParticles = 16;
        }
        zip->BoostParticles = trail;
    }
};

}  // namespace ziptest
