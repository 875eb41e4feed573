#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"

namespace hl {
class Animator;
}
class BalanceWalk_MiniGame;
class IKSetup;
class RagdollSetup;

// Drives the slackline walker's animator and moves the walker in the two scripted walks that frame
// a run: along the platform to the start of the rope, and after arriving to the win position with a
// half turn. It also hands a fall over to the ragdoll. It sits on the walker's object and moves it.
//
// Animator parameters: "WalkOnRope" (bool); "Jump", "WalkOnPlatform", "SetIdle", "PlayerWon",
// "TurnAround" (triggers).
class AnimationHandler : public hl::Component {
public:
    static constexpr float kPlatformStride = 0.7272f;  // playback speed per unit of walk speed
    static constexpr float kWinWalkPlayback = 1.33f;
    static constexpr float kWinWalkSpeed = 1.0f;        // units per second
    static constexpr float kIdleBeforeRope = 1.0f;      // seconds between the platform walk and the rope
    static constexpr float kTurnRate = 2.0f;            // half turns per second: the turn takes 0.5 s
    static constexpr float kConfettiHeight = 2.0f;      // above the win point

    hl::Ref<RagdollSetup> playerRagdoll;  // replaces the animated walker on a fall
    hl::Ref<IKSetup> playerIK;            // the hands on the rod
    hl::Ref<hl::Animator> anim;           // every parameter and speed change goes here

    // --- set up by the scene's builder ---
    hl::Ref<BalanceWalk_MiniGame> controller;  // the attempt: its rope, win point, confetti and crowd
    hl::Signal<> onOnRope;       // the walk onto the rope is over: the attempt runs
    hl::Signal<> onCelebrated;   // the win walk reached the win point and the confetti shows

    // Ready for a new run: enabled, ragdoll hidden, hand goals off, "WalkOnRope" false.
    void ResetAnim();
    // The walk along the platform to the rope's start (`speed` units per second), then a second of
    // idle, then the rope walk begins.
    void StartWalking(float speed);
    void PlayWalkAnim();
    void PlayJumpAnim();
    // Playback back at speed 1, off the rope, and the ragdoll takes over.
    void PlayerIsFalling();
    void SetAnimSpeed(float speed);
    // The win walk, the crowd's cheer, confetti and the turn-around; reports onCelebrated before
    // the turn.
    void Celebrate();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    hl::Routine WalkRoutine(float speed);
    // Raises layer 0's weight back to 1 over a second as a walk starts, from wherever a previous
    // run left it.
    hl::Routine UpdateLayerWeight();
    hl::Routine CelebrateRoutine();
    void SetWalkOnRope(bool value);
    void Fire(std::string_view trigger);
};
