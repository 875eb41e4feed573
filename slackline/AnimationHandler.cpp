/*
 * Moves the player to the rope and, after a win, away from it, keeping the animator in step.
 * StartWalking leads to onOnRope and Celebrate to onCelebrated; both walks are coroutines that
 * shift the transform a little each frame, with animator, IK, rod and camera switched around them.
 * The animator, ragdoll, IK and controller are each tested before use, so a missing one drops only
 * its own part.
 */
#include "slackline/AnimationHandler.h"

#include <algorithm>

#include "camera/CameraControll.h"
#include "character/HalfTurn.h"
#include "character/IKSetup.h"
#include "character/RagdollSetup.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"
#include "slackline/Audiance.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "rope/DynamicRope.h"
#include "slackline/WalkingPlayer.h"

namespace {
void SetCameraAim(bool atMidPoint) noexcept {
    if (CameraControll* camera = CameraControll::Instance) camera->follow.RotateCamera = atMidPoint;
}
}  // namespace

void AnimationHandler::SetWalkOnRope(bool value) {
    if (hl::Animator* animator = anim) animator->SetBool("WalkOnRope", value);
}

void AnimationHandler::Fire(std::string_view trigger) {
    if (hl::Animator* animator = anim) animator->SetTrigger(trigger);
}

void AnimationHandler::SetAnimSpeed(float speed) {
    if (hl::Animator* animator = anim) animator->SetSpeed(speed);
}

void AnimationHandler::ResetAnim() {
    SetEnabled(true);
    if (RagdollSetup* ragdoll = playerRagdoll) ragdoll->GetGameObject().SetActive(false);
    if (IKSetup* ik = playerIK) ik->shouldWork = false;
    SetWalkOnRope(false);
}

void AnimationHandler::StartWalking(float speed) {
    // The two run side by side and neither waits for the other: the walk lasts as long as the
    // distance needs, the layer blend about one second.
    StartCoroutine(WalkRoutine(speed));
    StartCoroutine(UpdateLayerWeight());
}

void AnimationHandler::PlayWalkAnim() {
    SetWalkOnRope(true);
}

void AnimationHandler::PlayJumpAnim() {
    SetWalkOnRope(false);
    Fire("Jump");
}

void AnimationHandler::PlayerIsFalling() {
    // Clears whatever playback speed a walk or SetAnimSpeed left behind before the ragdoll takes
    // over.
    SetAnimSpeed(1.0f);
    SetWalkOnRope(false);
    if (RagdollSetup* ragdoll = playerRagdoll) ragdoll->ActivateRagdoll();
}

void AnimationHandler::Celebrate() {
    StartCoroutine(CelebrateRoutine());
    const BalanceWalk_MiniGame* game = controller;
    if (game == nullptr) return;
    if (Audiance* crowd = game->_Audiance) crowd->PlayWin();
}

hl::Routine AnimationHandler::WalkRoutine(float speed) {
    SetWalkOnRope(false);
    Fire("WalkOnPlatform");
    if (IKSetup* ik = playerIK) ik->shouldWork = true;

    hl::Transform& self = GetTransform();
    const hl::Vec3 start = self.Position();
    hl::Vec3 end = start;
    // Without a controller or a current rope the end stays at the start, so the distance is 0 and
    // the walk finishes in one step.
    if (const BalanceWalk_MiniGame* game = controller) {
        if (DynamicRope* rope = game->CurrentRope()) end = rope->GetPositionAtCurve(false, 0.0f);
    }
    end.y = start.y;  // the walk is level
    float t = 0.0f;
    const float d = hl::Mathf::Distance(start, end);
    // Playback grows with the ground speed, so the steps keep pace with the distance covered.
    SetAnimSpeed(speed * kPlatformStride);
    // t is the share of the path covered, not seconds: at speed 2 over 4 units, a 0.02 s frame
    // adds 0.01, and the walk takes 2 s.
    while (t < 1.0f) {
        // NOTE: a walker already at the rope's start (d = 0) arrives in the first step.
        t = d > 0.0f ? t + hl::Time::DeltaTime() * speed / d : 1.0f;
        self.SetPosition(hl::Mathf::Lerp(start, end, t));
        co_await hl::NextFrame{};
    }
    SetAnimSpeed(1.0f);
    Fire("SetIdle");
    co_await hl::WaitForSeconds{kIdleBeforeRope};

    SetWalkOnRope(true);
    onOnRope.Emit();
    SetCameraAim(true);
}

hl::Routine AnimationHandler::UpdateLayerWeight() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += hl::Time::DeltaTime();
        if (hl::Animator* animator = anim) {
            // Takes the larger of the current weight and t, so the blend never lowers the layer: a
            // weight of 0.4 stays put until t passes 0.4.
            animator->SetLayerWeight(0, std::max(animator->GetLayerWeight(0), std::min(t, 1.0f)));
        }
        co_await hl::NextFrame{};
    }
}

hl::Routine AnimationHandler::CelebrateRoutine() {
    SetCameraAim(false);
    const BalanceWalk_MiniGame* game = controller;
    const hl::Transform* winTransform = game != nullptr ? game->winPos.Get() : nullptr;
    hl::Transform& self = GetTransform();
    // With no win position the player celebrates on the spot: start and goal coincide, and the
    // loop below ends after one step.
    const hl::Vec3 winPoint = winTransform != nullptr ? winTransform->Position() : self.Position();
    WalkingPlayer* walker = game != nullptr ? game->currentPlayer.Get() : nullptr;
    // Fixed here for the whole walk, so a later change of currentPlayer does not redirect the
    // rotation calls; the reference is tested anew on each frame.
    const hl::Ref<WalkingPlayer> walkerRef = walker;

    if (walker != nullptr) {
        // Swaps the rods: the fakeRod object is shown as the dynamic rod's target is hidden.
        if (hl::Transform* loose = walker->fakeRod) loose->GetGameObject().SetActive(true);
        if (hl::Transform* rod = walker->dynamicRod.targetObject) rod->GetGameObject().SetActive(false);
        walker->CanRotate = false;
    }
    if (IKSetup* ik = playerIK) {
        ik->shouldWork = false;
        ik->lerpedTime = 1.0f;
    }
    SetWalkOnRope(false);
    Fire("PlayerWon");

    const hl::Vec3 start = self.Position();
    float t = 0.0f;
    const float d = hl::Mathf::Distance(start, winPoint);
    SetAnimSpeed(kWinWalkPlayback);
    while (t < 1.0f) {
        if (WalkingPlayer* w = walkerRef) {
            w->GetRotationInput();
            w->RotateBodies();
        }
        t = d > 0.0f ? t + hl::Time::DeltaTime() * kWinWalkSpeed / d : 1.0f;
        self.SetPosition(hl::Mathf::Lerp(start, winPoint, t));
        co_await hl::NextFrame{};
    }

    SetAnimSpeed(1.0f);
    Fire("TurnAround");
    // The controller is fetched and tested again because frames have passed since the first read.
    if (const BalanceWalk_MiniGame* owner = controller) {
        if (hl::GameObject* confetti = owner->Confetti) {
            // Placed before it is shown, so the effect does not appear at its old position first.
            confetti->GetTransform().SetPosition(winPoint + hl::Vec3(0.0f, kConfettiHeight, 0.0f));
            hl::Ui::SetActive(confetti, true);  // traced as shown, like the screens
        }
    }
    // Emitted before the half turn, so listeners are told at arrival and not after the turn has
    // finished.
    onCelebrated.Emit();
    co_await HalfTurn(self, kTurnRate, hl::Vec3(0.0f, 1.0f, 0.0f));
}

const hl::Operation* AnimationHandler::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&AnimationHandler::ResetAnim>("ResetAnim"),
        hl::Op<&AnimationHandler::StartWalking>("StartWalking"),
        hl::Op<&AnimationHandler::PlayWalkAnim>("PlayWalkAnim"),
        hl::Op<&AnimationHandler::PlayJumpAnim>("PlayJumpAnim"),
        hl::Op<&AnimationHandler::PlayerIsFalling>("PlayerIsFalling"),
        hl::Op<&AnimationHandler::SetAnimSpeed>("SetAnimSpeed"),
        hl::Op<&AnimationHandler::Celebrate>("Celebrate"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
