/*
 * Runs the walker's balance as a loop over two frame phases. Update reads the roll left by the
 * previous frame, tests for arrival and fall, then moves the walker and steps the lean; LateUpdate
 * turns that lean into rotations, which the next Update reads back. Both phases stand still unless
 * the controller's GameCanWork is set. SetupPlayer has to come first, since it supplies the rope
 * and the transform whose roll is measured.
 */
#include "slackline/WalkingPlayer.h"

#include <cmath>

#include "slackline/AnimationHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "shell/input/FixedTouchField.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "rope/DynamicRope.h"
#include "slackline/PlayerJump.h"

void WalkingPlayer::Awake() {
    // Saved before a disturbance can replace TiltForce; later resets restore this value.
    initialTilt = TiltForce;
    animHandler = GetComponent<AnimationHandler>();
    playerJump = GetComponent<PlayerJump>();
}

// --- set-up ------------------------------------------------------------------------------------

void WalkingPlayer::SetupPlayer(DynamicRope* rope) {
    GetGameObject().SetActive(true);
    if (AnimationHandler* handler = animHandler) handler->ResetAnim();

    balanceTimer = 0.0f;
    smoothTimer = 0.0f;
    timer = 0.0f;
    playerZAngle = 0.0f;
    IsDead = false;
    isDisturbed = false;
    TiltForce = initialTilt;
    CanRotate = true;

    if (hl::Transform* loose = fakeRod) loose->GetGameObject().SetActive(false);
    if (hl::Transform* rod = dynamicRod.targetObject) rod->GetGameObject().SetActive(true);

    // Fills in whatever Awake has not found.
    if (!animHandler) animHandler = GetComponent<AnimationHandler>();
    if (!playerJump) playerJump = GetComponent<PlayerJump>();

    dynamicRod.ResetTransform();
    dynamicRope = rope;
    playerObj = &GetTransform();
    if (AnimationHandler* handler = animHandler) handler->StartWalking(1.0f);
}

void WalkingPlayer::SetRope(DynamicRope* rope) {
    dynamicRope = rope;
}

// When a disturbance ends, dir and tiltForce are ignored and the drift follows the lean's own sign
// again.
void WalkingPlayer::SetWeightOnRod(bool shouldSit, float dir, float tiltForce) noexcept {
    weightDir = shouldSit ? dir : 0.0f;
    TiltForce = shouldSit ? tiltForce : initialTilt;
    BirdIsSitting = shouldSit;
}

// --- the frame ---------------------------------------------------------------------------------

void WalkingPlayer::Update() {
    if (const BalanceWalk_MiniGame* game = controller; game != nullptr && game->GameCanWork) Mechanics();
}

void WalkingPlayer::LateUpdate() {
    if (const BalanceWalk_MiniGame* game = controller; game != nullptr && game->GameCanWork) RotateBodies();
}

void WalkingPlayer::Mechanics() {
    playerZAngle = GetZAngle();
    // Arrival is tested before the fall, so a walker that reaches the end while leaning too far
    // still arrives. During a jump the steps below are skipped and the lean keeps its value.
    if (IsComplete()) return;
    if (GoingToDie()) return;
    if (IsJumping) return;
    MovePlayer();
    GetRotationInput();
    TutorialController();
    // While the walker is stable this frame step does not test the stop angle; that is left to the
    // footstep calls. Once halted, it is tested every frame so that walking resumes promptly.
    if (!IsStable) {
        CanFurtherWalk();
    } else if (hl::Input::GetKeyDown(hl::Key::Space)) {
        DoJump();  // a developer key
    }
}

float WalkingPlayer::GetZAngle() const noexcept {
    const hl::Transform* self = playerObj;
    if (self == nullptr) return 0.0f;
    const float z = self->LocalEulerAngles().z;
    // Maps the upper half turn to negative angles: 350 becomes -10, while 180 stays 180.
    return z > 180.0f && z < 360.0f ? z - 360.0f : z;
}

bool WalkingPlayer::IsComplete() {
    const DynamicRope* rope = dynamicRope;
    if (rope == nullptr || !rope->ReachedEnd()) return false;
    timer = 0.0f;
    smoothTimer = 0.0f;
    onArrived.Emit();
    return true;
}

bool WalkingPlayer::GoingToDie() {
    if (const BalanceWalk_MiniGame* game = controller; game != nullptr && game->isTutorial) return false;
    // The sign is dropped, so both sides count alike: with a limit of 60, a roll of -61 falls and
    // exactly 60 does not.
    IsDead = std::fabs(playerZAngle) > behaviourAngles.y;
    if (!IsDead) return false;
    timer = 0.0f;
    smoothTimer = 0.0f;
    if (AnimationHandler* handler = animHandler) handler->PlayerIsFalling();
    onFell.Emit();
    return true;
}

void WalkingPlayer::MovePlayer() noexcept {
    DynamicRope* rope = dynamicRope;
    if (rope == nullptr) return;
    // A halted walker still makes the call, with speed 0. A moveSpeed of 2 passes 0.02.
    rope->MoveTargetOnRope(playerObj, IsStable ? moveSpeed / 100.0f : 0.0f);
    rope->ShakeRopeOnX(playerZAngle, 1.0f);
}

void WalkingPlayer::GetRotationInput() {
    rotationPossible = CanRotate && !IsJumping;
    dynamicTouchInput = FixedTouchField::TouchDist.x * touchSens / kPixelsPerLean;
    const float w = BirdIsSitting ? weightDir : hl::Mathf::Sign(timer);
    rotDir = w;
    // The drag is already a distance for this frame, so only the drift is scaled by frame time.
    // With touchSens 1, TiltForce 0.2 and a 0.02 s frame, a 100 pixel drag takes a lean of 0.5 to
    // 0.5 + 0.1 + 0.004 = 0.604.
    timer = timer + dynamicTouchInput + w * hl::Time::DeltaTime() * TiltForce;
    // When rotation is not possible the lean drops to 0 instead of being held; the smoothed lean
    // then eases back.
    timer = rotationPossible ? hl::Mathf::Clamp(timer, -1.0f, 1.0f) : 0.0f;
    smoothTimer = hl::Mathf::Clamp(hl::Mathf::Lerp(smoothTimer, timer, kSmoothRate * hl::Time::DeltaTime()), -1.0f, 1.0f);
}

void WalkingPlayer::TutorialController() const {
    const BalanceWalk_MiniGame* game = controller;
    if (game == nullptr || !game->isTutorial) return;
    // The hint names the side to drag toward, opposite to the lean: 0.8 shows the left one, -0.8
    // the right one.
    const bool left = smoothTimer >= kHintLean;
    const bool right = !left && smoothTimer <= -kHintLean;
    // NOTE: the hints change only when they should: showing is traced at every call, and this runs
    // every frame.
    if (hl::GameObject* hint = game->LeftTutorial; hint != nullptr && hint->ActiveSelf() != left) {
        hl::Ui::SetActive(hint, left);
    }
    if (hl::GameObject* hint = game->RightTutorial; hint != nullptr && hint->ActiveSelf() != right) {
        hl::Ui::SetActive(hint, right);
    }
}

void WalkingPlayer::RotateBodies() {
    playerSpine.RotateTarget(smoothTimer);
    playerBody.RotateTarget(smoothTimer);
    dynamicRod.RotateTarget(timer);
    // Comes last because the wobble sets all three local angles of its bone, and a later roll of
    // the same bone would overwrite it.
    BalanceIfDisturbed();
}

void WalkingPlayer::BalanceIfDisturbed() noexcept {
    if (IsStable) {
        isDisturbed = balanceTimer > 0.0f;
        if (!isDisturbed) return;
    } else {
        isDisturbed = true;
    }
    // Wobble time runs forward while the walker is halted and backward once it is stable, so the
    // wobble unwinds instead of snapping off. At shakeSpeed 0.25, a wobble stopped at 0.5 takes 2
    // s to unwind.
    balanceTimer += hl::Time::DeltaTime() * shakeSpeed * (IsStable ? -1.0f : 1.0f);
    if (balanceTimer > 1.0f) balanceTimer = 0.0f;
    BalX = shakeOnXAxis.Evaluate(balanceTimer) * shakeAmplitude;
    BalY = shakeOnYAxis.Evaluate(balanceTimer) * shakeAmplitude;
    BalZ = shakeOnZAxis.Evaluate(balanceTimer) * shakeAmplitude;
    balanceShake = hl::Vec3(BalX, BalY, BalZ);
    if (hl::Transform* spine = bodySpine) spine->SetLocalEulerAngles(balanceShake);
}

// --- stops and jumps ---------------------------------------------------------------------------

void WalkingPlayer::CanFurtherWalk() {
    DynamicRope* rope = dynamicRope;
    if (IsStable && rope != nullptr) rope->ShakeRopeOnY(kStepSwaySpeed, kStepSwayAmp);
    IsStable = std::fabs(playerZAngle) < behaviourAngles.x;
    AnimationHandler* handler = animHandler;
    if (IsStable) {
        if (rope != nullptr) rope->ShakeRopeOnY(kStepSwaySpeed, kStepSwayAmp);
        if (handler != nullptr) handler->SetAnimSpeed(1.0f);
        return;
    }
    const hl::Animator* animator = handler != nullptr ? handler->anim.Get() : nullptr;
    // A nonzero animation speed marks the first call after a halt. Without this test, the calls
    // made every frame while unstable would keep setting balanceTimer to 0 and the wobble would
    // never advance.
    if (animator != nullptr && animator->Speed() != 0.0f) {
        balanceTimer = 0.0f;
        handler->SetAnimSpeed(0.0f);
        if (hl::Transform* spine = playerSpine.targetObject) spine->SetLocalEulerAngles(hl::Vec3(0.0f));
    }
}

void WalkingPlayer::DoJump() {
    DynamicRope* rope = dynamicRope;
    PlayerJump* jump = playerJump;
    // The limit itself still allows a jump: 0.85 passes, anything beyond is refused.
    if (IsJumping || BirdIsSitting || !IsStable || rope == nullptr || rope->distanceCovered > kLastJumpAt) return;
    if (jump == nullptr) return;
    jump->InitJump(this);
    jump->JumpNow();
    rope->ShakeAfterFell(kJumpSpringSpeed, true);
}

float WalkingPlayer::GetZAngleClamped() const noexcept {
    // Guards the division. With a limit of 30, a roll of -15 gives 0.5; despite the name, a roll
    // beyond the limit gives more than 1.
    if (playerBody.LimitAngle == 0) return 0.0f;
    return std::fabs(playerZAngle) / static_cast<float>(playerBody.LimitAngle);
}

const hl::Operation* WalkingPlayer::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&WalkingPlayer::GetRotationInput>("GetRotationInput"),
        hl::Op<&WalkingPlayer::RotateBodies>("RotateBodies"),
        hl::Op<&WalkingPlayer::CanFurtherWalk>("CanFurtherWalk"),
        hl::Op<&WalkingPlayer::DoJump>("DoJump"),
    };
    // Names in this table win over those of the base class, which is asked only when none matches.
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
