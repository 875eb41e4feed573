#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Gradient.h"
#include "platform/math/Math.h"
#include "shell/audio/SoundType.h"
#include "shell/flow/FogThings.h"
#include "zipline/EffectPool.h"
#include "zipline/SequenceRandom.h"

namespace hl {
class Animator;
class Image;
}  // namespace hl
class DynamicRope;
class LevelProperties;
class ZiplinePlayer;

// Runs one zipline run: lays the lines end to end, hands the rider from line to line (recycling
// lines in endless mode), scores smashed glass, runs the speed boost with its bar, drags the rider
// onto the finish after the last line and reports completion or failure to the level. It resets
// itself when it wakes, as the gameplay scene starts; the zipline task calls OnSetup. Its children
// (the rider, its trigger handler and animation) report through event members the scene's builder
// connects to the operations below; they are handed this controller for what they read of the run.
//
// Lines are chained by putting each line's object at the world position of the end of the line
// before it, so every line is authored with its start at its own origin.
//
// While a run is set up (from OnSetup until it completes or fails) it writes the trace probe every
// 10 frames:
//     {"ev":"state","who":"rider","line":1,"progress":0.41,"timer":-0.12,"smooth":-0.1,
//      "speed":2,"boost":false,"score":57,"canMove":true}
class ZipLine_miniGame : public hl::Component {
public:
    static constexpr int kProbeEvery = 10;          // frames between two state probes
    static constexpr float kBoostFactor = 3.0f;     // speed multiple while a boost runs
    static constexpr float kBarCloseLead = 1.2f;    // seconds before a boost ends that the bar closes
    static constexpr float kDragRate = 2.0f;        // the finish drag lasts 1 / 2 s
    static constexpr float kPickEffectSeconds = 2.0f;  // a boost pick-up's effect lives this long
    static constexpr int kScoreMin = 40;            // a scoring hit draws 40 .. 59
    static constexpr int kScoreMaxExcluded = 60;
    static constexpr float kGlassBuzzResume = 0.3f;  // seconds from a smash to the ride's buzz again
    static constexpr float kBoostBuzzDelay = 0.5f;   // seconds from a pick-up to the boost's buzz
    static constexpr long long kBoostPickBuzz = 300;  // milliseconds
    static constexpr long long kFailBuzz = 500;
    static constexpr float kFailVolume = 0.75f;
    static constexpr float kGlassVolume = 0.5f;
    static constexpr float kHurdleSmashVolume = 0.7f;
    static constexpr float kFinishArrivalVolume = 0.8f;
    static constexpr hl::Vec3 kConfettiAbove{0.0f, 3.0f, 0.0f};
    static constexpr float kFinishGizmoRadius = 0.5f;
    static constexpr int kRefillsPerFullBag = 3;  // the last hurdle template joins every third refill

    // The single controller, set when it wakes (the last woken wins). For the front-ends and tests
    // that look at a run from outside; the game's own parts are handed their controller.
    static inline hl::Ref<ZipLine_miniGame> Instance;

    // --- scene data and state, in the order the game's scenes list them ---
    bool IsEndLess = false;                        // lines are recycled and the run never finishes
    int RopesCount = 0;                            // lines to ride before the finish (endless: all)
    bool canCrash = true;                          // touching a hurdle fails the run (not while boosting)
    hl::Ref<ZiplinePlayer> currentPlayer;          // the rider
    hl::Ref<DynamicRope> TutorialRope;             // first line of a tutorial run, in place of allRopes[0]
    std::vector<hl::Ref<DynamicRope>> allRopes;    // the lines in riding order
    hl::Ref<DynamicRope> CurrentRope;              // the line being ridden
    int CurrentRopeIndex = 0;                      // into allRopes; 0 also while on TutorialRope
    hl::Ref<LevelProperties> LevelControl;         // the level whose task this run is
    hl::Ref<hl::GameObject> GamePanel;             // the in-run panel
    hl::Ref<hl::GameObject> Confetti;              // shown above the rider at completion
    bool GameCanWork = false;                      // from set-up until completion, failure or the finish drag
    hl::Ref<hl::Transform> winningTrigger;         // the finish point
    hl::Ref<hl::GameObject> BoostParticles;        // its children's emitters are the rider's boost trail
    FogThings Fog;                                 // applied by the zipline task
    int RopFinishCount = 0;                        // arrivals counted by recycling; adds to the rider's speed
    std::vector<hl::Prefab> HurrdlesModels;        // hurdle templates, each with a HungHurdle; at least two
    hl::Prefab BoostPickParticle;                  // the one-shot effect where a boost is picked up
    hl::Ref<hl::GameObject> BoostBar;              // the boost bar; carries an AnimationControll
    hl::Ref<hl::Image> BoostFillBar;               // its fill (amount 0..1 and colour)
    float BoostTime = 3.0f;                        // seconds a boost lasts
    hl::Gradient BarColor;                         // fill colour by remaining fraction (1 full, 0 empty)
    bool IsTutorial = false;                       // this run is the tutorial
    hl::Ref<hl::GameObject> LeftTutorial;          // the lean hints shown by the tutorial zones
    hl::Ref<hl::GameObject> RightTutorial;
    float tempSpeed = 0.0f;                        // the rider's base speed, taken at reset
    bool Isboost = false;                          // a boost runs
    SequenceRandom random{0};                      // bag of hurdle template indices, made at reset
    int RCount = 0;                                // refills of `random` since the scene loaded

    // --- the run ---
    // Prepares an idle run (the gameplay scene's start): hidden, boost off, score 0.
    void Reset();
    // Starts a run: lays out the chain and sets the rider on its first line.
    void OnSetup();
    // The rider stands under its line after the walk there: the run's per-frame work may go on.
    void OnStartedMoving();
    // The rider reached the end of its line: the next line, a wrap-around (endless) or the finish.
    void PlayerReachedDest();
    // A glass pane smashed: score, the glass's sound and buzz.
    void AddScore();
    // A hurdle smashed while boosting: the same score and buzz with the hurdle's own sound.
    void SmashHurdle();
    // A boost was picked up at `pos` (world): three times the speed for BoostTime, with the bar.
    void ActiveBoost(hl::Vec3 pos);
    // The end of the finish drag: confetti, the finish sound, the level's next task or completion.
    void OnComplete();
    // The rider crashed: the rope springs back, the rider turns ragdoll and the run fails.
    void OnFail();
    // The next hurdle template index for the spawners (the last template only in every third bag).
    [[nodiscard]] int GetRandom();

    // --- lifecycle ---
    // Becomes Instance and resets to the idle run.
    void Awake() override;
    // Releases pick-up effects whose time is over.
    void Update() override;
    // The state probe, after the rider has moved and posed for the frame.
    void LateUpdate() override;
    // The finish point, as a green wire sphere.
    void OnDrawGizmos() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

    // The remainder of a by b in 0 .. b-1 (a % b, plus b when negative).
    [[nodiscard]] static int MODE(int a, int b) noexcept;
    // A line's length, end to end (scene units, metres).
    [[nodiscard]] static float LineLength(DynamicRope* rope);

private:
    // The scoring hit's rule, with the sound of what was smashed.
    void Score(SoundType sound, float volume);
    // Glass panes hung on the lines the run rides.
    [[nodiscard]] int CountPanes() const;
    // Places each line of allRopes after the first at the end of the one before it.
    void AllignRopes();
    // A daily run: no tutorial or endless lines, and the hurdles hung again from the day's draws.
    void LayDailyCourse();
    std::vector<hl::Animator*> dailyAnimators_;  // scratch of LayDailyCourse
    // Endless mode: moves the line left two lines ago to the end of the chain, with new hurdles.
    void GenerateRoop();
    // Switches the boost trail, the crash rule, the rider's speed and Isboost together.
    void ActiveBoostParticles(bool Action);
    // Delayed calls by name: the ride's buzz again after a smash; the boost's buzz after a pick-up.
    void Vibdelay();
    void BVibdelay();
    // The run completed or failed: a running boost ends, and no buzz of the run comes after.
    void EndRun();
    // A running boost stops at once, its trail and bar with it.
    void StopBoost();
    hl::Routine DragPlayerToFinish();
    hl::Routine Boostbar();

    void WriteProbe() const noexcept;
    [[nodiscard]] DynamicRope* RopeAt(int index) const noexcept;

    bool probing_ = false;  // a run is set up and has neither completed nor failed
    bool ended_ = false;    // the run completed or failed
    float endlessMetres_ = 0.0f;  // endless lines: the length of the lines ridden to their end
    hl::RoutineId boost_;    // the running boost's bar routine, none when no boost runs
    EffectPool pickEffects_;  // copies of BoostPickParticle, made at reset and reused
};
