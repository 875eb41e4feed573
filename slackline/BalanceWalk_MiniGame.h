#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "shell/flow/FogThings.h"

namespace hl {
class ParticleSystem;
}
class Audiance;
class DynamicRope;
class LevelProperties;
class SittingBird;
class WalkingPlayer;

// Runs one attempt of the slackline mini-game in the gameplay scene: picks and places the walker,
// sets up the rope and the camera, starts the disturbance schedule (gusts and the bird) once the
// walker is on the rope, and turns the walker's fall or arrival into the level's failure or the
// task's completion. It resets itself when it wakes, as the scene starts; the level's slackline
// task calls OnSetup. Its children (the walkers with their animation handlers, and the bird) are
// handed this controller for what they read of the attempt, and report through event members the
// scene's builder connects to the operations below.
//
// While an attempt is set up (from OnSetup until it fails or completes) it writes the trace probe
// every 10 frames:
//     {"ev":"state","who":"walker","progress":0.41,"timer":-0.12,"smooth":-0.1,"roll":4.1,
//      "stable":true,"dead":false,"jumping":false,"disturbed":false,"wind":false}
class BalanceWalk_MiniGame : public hl::Component {
public:
    static constexpr float kFailDelay = 2.0f;  // seconds from the fall to the failure
    static constexpr int kProbeEvery = 10;     // frames between two state probes

    // --- the disturbance schedule ---
    static constexpr float kQuietFrom = 0.2f;  // disturbances only between these fractions of the rope
    static constexpr float kQuietTo = 0.8f;
    static constexpr int kLongestQuiet = 15;  // seconds of quiet on level 0 ...
    static constexpr int kShortestQuiet = 8;  // ... shrinking by a second a level down to this
    static constexpr int kGustMin = 5;        // a gust blows 5 or 6 s (integer range, max excluded)
    static constexpr int kGustMaxExcluded = 7;
    static constexpr float kWindForce = 0.5f;  // lean per second the wind pushes
    static constexpr float kWindAimShift = -1.5f;  // camera aim x per unit of the wind's direction

    // The single controller, set when it wakes (the last woken wins). For the front-ends and tests
    // that look at an attempt from outside; the game's own parts are handed their controller.
    static inline hl::Ref<BalanceWalk_MiniGame> Instance;

    // --- scene data and state, in the order the game's scenes list them ---
    hl::Ref<LevelProperties> LevelControl;          // the current level, taken at set-up
    hl::Ref<hl::Transform> initPosition;            // where the walker is placed at set-up
    std::vector<hl::Ref<WalkingPlayer>> Players;    // the walker models; one is used per attempt
    hl::Ref<WalkingPlayer> currentPlayer;           // the walker of this attempt
    int PlayerID = 0;                               // 1-based index of the chosen model in Players
    std::vector<hl::Ref<DynamicRope>> allRopes;     // the course's ropes
    int currentRope = 0;                            // index of the active rope
    hl::Ref<SittingBird> sittingBird;               // the bird
    hl::Ref<hl::GameObject> WindParticles;          // particle systems in this object and its children
    bool isWind = false;                            // a gust is blowing
    bool GameCanWork = false;                       // the attempt runs: the walker moves, the schedule acts
    hl::Ref<hl::GameObject> GamePanel;              // the in-run panel
    hl::Ref<hl::GameObject> Confetti;               // the win effect, placed and shown by the celebration
    hl::Ref<hl::Transform> winPos;                  // where the walker walks to after arriving
    FogThings fog;                                  // applied by the slackline task
    hl::Ref<Audiance> _Audiance;                    // the crowd, cheered by the celebration
    bool isTutorial = false;                        // this attempt is the tutorial: no falls, hints
    hl::Ref<hl::GameObject> LeftTutorial;           // the two lean hints of the tutorial
    hl::Ref<hl::GameObject> RightTutorial;

    // The element of allRopes at currentRope; nullptr when there is none.
    [[nodiscard]] DynamicRope* CurrentRope() const noexcept;

    // --- lifecycle ---
    // Becomes Instance and resets to the idle attempt.
    void Awake() override;
    // The state probe, after the walker's late step has rolled it.
    void LateUpdate() override;

    // --- the attempt ---
    // Chooses tutorial and walker model and hides everything (the scene's start).
    void Reset();
    // Prepares an attempt: places the walker and sets up rope, bird, wind and camera; the walker
    // walks onto the rope by itself and then calls OnStartedMoving.
    void OnSetup();
    // The walker is on the rope: the attempt runs and its disturbance schedule starts.
    void OnStartedMoving();
    // The walker fell: the rope springs straight, the bird leaves, and 2 s later the run fails.
    void PlayerFellOff();
    // The walker reached the end of the rope: the celebration, which ends in OnComplete.
    void PlayerReachedDest();
    // Reports completion: progress counters, the level's next task or completion, the finish sound.
    void OnComplete();
    // Reports failure to the game controller.
    void OnFail();

    // --- controls of the scene ---
    void JumpPlayer();
    // Moves the walker's rope on to the next rope (wrapping); the walker starts it at progress 0.
    void ActivateNextRope();

    // --- wind ---
    // Switches the gust on or off, turns the particles to a random side and pushes the walker.
    void TogleWind();
    // Switches the emission of every particle system in WindParticles and its children.
    void Wind(bool action);

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // The disturbance schedule: a quiet time, then by level a gust, the bird or a coin toss.
    hl::Routine AutoWind();
    // Waits whole frames, adding each frame's time, until `seconds` have gone by or the run is
    // over (GameCanWork false).
    hl::Routine WaitWhileRunning(float seconds);
    // isWind := true, TogleWind (so the wind ends and the rod is released), cancel the vibration.
    void StopWind();
    // The wind off and its push gone, the buzz left as it is.
    void CalmWind();
    void WriteProbe() const noexcept;
    // The schedule's level: the stored one, or the day's in a daily run.
    [[nodiscard]] static int ScheduleLevel();
    // An integer in [min, maxExcluded) for the schedule: the shared generator, or the day's.
    [[nodiscard]] static int ScheduleRange(int min, int maxExcluded) noexcept;

    bool probing_ = false;  // an attempt is set up and has not ended yet
    bool wasStable_ = true;  // the walker's IsStable last frame on the rope, for counting halts
    std::vector<hl::ParticleSystem*> windSystems_;  // scratch list of Wind, reused
};
