/*
 * Runs the rider's per-frame ride along a rope and reports its end, a crash or a smashed hurdle
 * through signals. SetupPlayer must come first, since it supplies the rope and the body transform
 * and sets canMove, which gates Update. Input feeds the raw lean in timer, smoothTimer trails it,
 * and RotateBodies poses the parts from the smoothed value. The body's resulting tilt is read back
 * on the next Update to shake the rope.
 */
#include "zipline/ZiplinePlayer.h"

#include "character/RagdollSetup.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "shell/input/FixedTouchField.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/VibrationOld.h"
#include "rope/DynamicRope.h"
#include "zipline/ZipLine_miniGame.h"

using hl::Mathf;

void ZiplinePlayer::Awake() {
    // SetupPlayer writes this value back to TiltForce, so it must be captured before the first
    // set-up; otherwise the drift would become 0.
    initialTilt = TiltForce;
    if (hl::GameObject* finishCam = FinishCamAdapter) finishCam->SetActive(false);
}

// --- set-up --------------------------------------------------------------------------------------

void ZiplinePlayer::SetupPlayer(DynamicRope* rope) {
    GetGameObject().SetActive(true);
    timer = 0.0f;
    smoothTimer = 0.0f;
    playerZAngle = 0.0f;
    CanRotate = true;
    TiltForce = initialTilt;
    Anim = GetComponent<hl::Animator>();
    if (hl::Animator* animator = Anim) animator->SetEnabled(false);
    canMove = true;
    dynamicRope = rope;
    playerObj = playerBody.targetObject;
    VibrationOld::VibratePattern(1);
}

// --- the ride --------------------------------------------------------------------------------------

void ZiplinePlayer::Update() {
    if (!canMove) return;
    playerZAngle = GetZAngle();
    if (!IsComplete()) {
        MovePlayer();
        GetRotationInput();
        SoundsHandle();
    }
    // Also runs on the arrival frame, when movement, input and sound are skipped.
    RotateBodies();
}

float ZiplinePlayer::GetZAngle() const noexcept {
    const hl::Transform* body = playerObj;
    if (body == nullptr) return 0.0f;
    const float z = body->LocalEulerAngles().z;
    // Makes the angle signed, so 350 becomes -10, while 180 stays 180.
    return z > 180.0f && z < 360.0f ? z - 360.0f : z;
}

bool ZiplinePlayer::IsComplete() {
    const DynamicRope* rope = dynamicRope;
    if (rope == nullptr || !rope->ReachedEnd()) return false;
    // Cleared before the signal: clearing it afterwards would undo a handler that resumes the
    // ride.
    canMove = false;
    // Sets canMove again when another line follows.
    onArrived.Emit();
    return true;
}

void ZiplinePlayer::MovePlayer() noexcept {
    DynamicRope* rope = dynamicRope;
    if (rope == nullptr) return;
    const ZipLine_miniGame* game = controller;
    const float finished = game != nullptr ? static_cast<float>(game->RopFinishCount) : 0.0f;
    // With moveSpeed 2 and 3 finished ropes the sum is 5, giving 0.05; the default clamp caps it
    // at 0.30.
    const float speed = Mathf::Clamp(moveSpeed + finished, moveSpeedClamp.x, moveSpeedClamp.y) / 100.0f;
    rope->MoveTargetOnRope(playerObj, speed);
    rope->ShakeRopeOnX(playerZAngle, 1.0f);
}

void ZiplinePlayer::GetRotationInput() noexcept {
    const float dt = hl::Time::DeltaTime();
    dynamicTouchInput = FixedTouchField::TouchDist.x * touchSens / kTouchScale;
    // The sign of -timer with 0 counting as positive: the lean always drifts toward the centre and
    // wobbles about it by one drift step.
    const float drift = timer > 0.0f ? -1.0f : 1.0f;
    const float rate = FixedTouchField::Pressed ? TiltForce * kHeldDriftShare : TiltForce;
    timer = timer + dynamicTouchInput + drift * dt * rate;
    // Locking rotation zeroes only the raw lean, so the smoothed lean eases back instead of
    // snapping.
    timer = CanRotate ? Mathf::Clamp(timer, -1.0f, 1.0f) : 0.0f;
    smoothTimer = Mathf::Clamp(Mathf::Lerp(smoothTimer, timer, kSmoothRate * dt), -1.0f, 1.0f);
}

void ZiplinePlayer::RotateBodies() noexcept {
    playerBody.RotateTarget(-smoothTimer);
    playerSpine.RotateTarget(smoothTimer);
    dynamicRod.MoveTarget(-smoothTimer);
}

void ZiplinePlayer::SoundsHandle() noexcept {
    SoundManager* sound = SoundManager::instance;
    if (sound == nullptr) return;
    const ZipLine_miniGame* game = controller;
    const bool boosting = game != nullptr && game->Isboost;
    (void)sound->PlayLoopSound(SoundType::ZiplineDrag, boosting ? kBoostDragVolume : kDragVolume);
}

// --- a crash ---------------------------------------------------------------------------------------

void ZiplinePlayer::Crashed() {
    const ZipLine_miniGame* game = controller;
    // Without a controller a touch has no effect, and neither signal is sent.
    if (game == nullptr) return;
    if (game->canCrash) {
        canMove = false;
        onCrashed.Emit();
    } else {
        onScored.Emit();
    }
}

const hl::Operation* ZiplinePlayer::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&ZiplinePlayer::Crashed>("Crashed"),
    };
    // The table is static, so a pointer to its entry outlives the call; unmatched names fall
    // through to the base class.
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
