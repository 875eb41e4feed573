#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"

namespace hl {
class Animator;
}
class ZiplinePlayer;
class ZipLine_miniGame;

// Drives the rider's animator with the walker's parameter names: the ride and jump flags, a walk
// from the platform to the start of the current line, and a celebration that walks the rider onto
// the finish point, completes the run and turns the rider to face back. The ride itself runs with
// the animator off, and the run's finish normally uses the controller's finish drag; the
// celebration is the alternative to it (it completes the run by itself).
//
// Animator parameters it sets: "WalkOnRope" (bool), "Jump", "WalkOnPlatform", "SetIdle",
// "PlayerWon", "TurnAround" (triggers), and the weight of layer 1.
class ZipLinePlayerAnimation : public hl::Component {
public:
    static constexpr float kWalkPlayback = 0.7272f;  // animator speed per unit of walking speed
    static constexpr float kIdleSeconds = 1.0f;      // standing under the line before the ride
    static constexpr float kCelebratePlayback = 1.33f;
    static constexpr float kTurnRate = 2.0f;          // the half turn lasts 1 / 2 s
    static constexpr int kGripLayer = 1;

    hl::Ref<hl::Animator> anim;     // the animator on this object, found at wake-up
    hl::Ref<ZiplinePlayer> Player;  // the rider on this object, found at wake-up

    // --- set up by the scene's builder ---
    hl::Ref<ZipLine_miniGame> controller;  // the run: its current line, its finish point and its rider
    hl::Signal<> onReadyToRide;            // the walk to the line and the second under it are over
    hl::Signal<> onCelebrated;             // the celebration reached the finish point: the run is complete

    // --- parameters ---
    void ResetAnim();
    void PlayWalkAnim();
    void PlayJumpAnim();
    void PlayerIsFalling();
    void SetAnimSpeed(float speed);

    // --- routines ---
    // Walks the rider level to the start of the current line at `speed` units per second while the
    // grip layer fades in; then it stands a second and the ride may begin.
    void StartWalking(float speed);
    // Walks the rider to the finish point at one unit per second with the lean settling, completes
    // the run and turns the rider half round.
    void Celebrate();

    void Awake() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    hl::Routine WalkRoutine(float speed);
    hl::Routine UpdateLayerWeight();
    hl::Routine CelebrateRoutine();
};
