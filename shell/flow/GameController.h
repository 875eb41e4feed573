#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/Curve.h"
#include "platform/core/Engine.h"

class LevelProperties;

// The game controller of the gameplay scene: its screens, the levels and the run from the main
// menu to the complete or fail screen.
class GameController : public hl::Component {
public:
    static constexpr float kCollectGarbageSeconds = 50.0f;
    static constexpr float kCancelVibrationDelay = 0.5f;  // seconds after a level end

    // The live controller; a controller destroyed with its scene reads as none.
    static inline hl::Ref<GameController> instance;

    // Development builds only: the level to force, 1-based (1 slackline, 2 zipline); 0 forces none.
    int LevelNo = 0;
    hl::Ref<hl::GameObject> MainMenuScreen;
    hl::Ref<hl::GameObject> GamePlayScreen;
    hl::Ref<hl::GameObject> LevelCompleteScreen;
    hl::Ref<hl::GameObject> LevelFailScreen;
    hl::Ref<hl::GameObject> SettingsScreen;
    hl::Ref<hl::GameObject> ScorePanle;  // shown on failure for the zipline only
    // Indexed by GameData.LevelId: 0 the slackline level, 1 the zipline level.
    std::vector<hl::Ref<LevelProperties>> levels;
    hl::Curve CurveForScore;  // counter progress 0..1 -> fraction of the count
    hl::Curve PopBehavior;    // counter progress 0..1 -> scale of the score text

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    // Development builds: a corner label with the level played and whether LevelNo forced it.
    void OnGUI() override;

    // --- the run ---
    // The gameplay scene's start state: main menu, the chosen level idle behind it, its music.
    void Reset();
    void StartGame();
    void OnComplete();
    void OnFail();

    // --- buttons ---
    // Back to the previous scene (the mode menu).
    void RestartGame();
    // Reloads the gameplay scene.
    void Restart();
    void SettingsBtn(bool action);

    // --- helpers ---
    // A routine that waits t seconds of game time, then calls Callback once. Start it on a
    // component of your own: it lives as long as that component's object stays active.
    [[nodiscard]] static hl::Routine Delay(std::function<void()> Callback, float t);
    // A full garbage collection, every 50 s while the scene is open.
    void CollectGarbage();

    // The level that GameData.LevelId names. A stored id outside the levels (a damaged or edited
    // preference file) is repaired to the first level, with a log line; nullptr when there are none.
    [[nodiscard]] LevelProperties* CurrentLevel();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void ApplyDevelopmentLevel();
    // "SlackLine" for level 0, "Zipline" otherwise.
    [[nodiscard]] static const char* ProgressionName();
};
