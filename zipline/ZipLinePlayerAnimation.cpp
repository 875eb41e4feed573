/*
 * Sets the rider's animator parameters and runs two scripted moves as coroutines. StartWalking
 * starts two side by side, one moving the rider to the line and one fading the grip layer in; the
 * walk ends by letting the rider move and signalling that the ride may begin. Celebrate moves the
 * rider to the finish point, signals, then turns it. Both moves interpolate from a position
 * captured at their start and write the transform every frame, so they must not run at the same
 * time. References are tested again after each wait.
 */
#include "zipline/ZipLinePlayerAnimation.h"

#include "character/HalfTurn.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "rope/DynamicRope.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

using hl::Mathf;
using hl::Vec3;

namespace {
constexpr std::string_view kWalkOnRope = "WalkOnRope";
}  // namespace

void ZipLinePlayerAnimation::Awake() {
    anim = GetComponent<hl::Animator>();
    Player = GetComponent<ZiplinePlayer>();
}

// --- parameters --------------------------------------------------------------------------------------

void ZipLinePlayerAnimation::ResetAnim() {
    hl::Animator* animator = anim;
    if (animator == nullptr) return;
    animator->SetBool(kWalkOnRope, false);
    animator->SetLayerWeight(kGripLayer, 0.0f);
}

void ZipLinePlayerAnimation::PlayWalkAnim() {
    if (hl::Animator* animator = anim) animator->SetBool(kWalkOnRope, true);
}

void ZipLinePlayerAnimation::PlayJumpAnim() {
    hl::Animator* animator = anim;
    if (animator == nullptr) return;
    animator->SetBool(kWalkOnRope, false);
    animator->SetTrigger("Jump");
}

// Playback speed goes back to 1 here because the walk, the celebration or SetAnimSpeed may have
// left another value.
void ZipLinePlayerAnimation::PlayerIsFalling() {
    hl::Animator* animator = anim;
    if (animator == nullptr) return;
    animator->SetSpeed(1.0f);
    animator->SetBool(kWalkOnRope, false);
}

void ZipLinePlayerAnimation::SetAnimSpeed(float speed) {
    if (hl::Animator* animator = anim) animator->SetSpeed(speed);
}

// --- the walk to the line ------------------------------------------------------------------------------

void ZipLinePlayerAnimation::StartWalking(float speed) {
    StartCoroutine(WalkRoutine(speed));
    StartCoroutine(UpdateLayerWeight());
}

// The fade takes about a second whatever the length of the walk. As the walk ends with a second of
// standing, the grip has had its time before the ride begins.
hl::Routine ZipLinePlayerAnimation::UpdateLayerWeight() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += hl::Time::DeltaTime();
        if (hl::Animator* animator = anim) animator->SetLayerWeight(kGripLayer, t);
        co_await hl::NextFrame{};
    }
}

hl::Routine ZipLinePlayerAnimation::WalkRoutine(float speed) {
    const ZipLine_miniGame* game = controller;
    if (hl::Animator* animator = anim) {
        animator->SetBool(kWalkOnRope, false);
        animator->SetTrigger("WalkOnPlatform");
    }
    hl::Transform& self = GetTransform();
    const Vec3 from = self.Position();
    // Without a run or a current line the goal stays the starting point, so the rider walks
    // nowhere but still goes on to the idle second and the signal.
    Vec3 to = from;
    if (DynamicRope* rope = game != nullptr ? game->CurrentRope.Get() : nullptr) {
        to = rope->GetPositionAtCurve(false, 0.0f);
        to.y = from.y;  // the walk stays level
    }
    const float dist = Mathf::Distance(from, to);
    if (hl::Animator* animator = anim) animator->SetSpeed(speed * kWalkPlayback);
    // NOTE: a zero distance makes t jump past 1 at once: the rider is put at the goal.
    float t = 0.0f;
    while (t < 1.0f) {
        // Dividing by the distance turns units per second into a share of the way: at speed 2 over
        // 4 units, a 0.02 s frame adds 0.01, so the walk takes 2 seconds.
        t += hl::Time::DeltaTime() * speed / dist;
        self.SetPosition(Mathf::Lerp(from, to, t));
        co_await hl::NextFrame{};
    }
    if (hl::Animator* animator = anim) {
        animator->SetSpeed(1.0f);
        animator->SetTrigger("SetIdle");
    }
    co_await hl::WaitForSeconds{kIdleSeconds};
    if (hl::Animator* animator = anim) animator->SetBool(kWalkOnRope, true);
    // Set before the signal, so that listeners find the rider already allowed to move.
    if (ZiplinePlayer* rider = Player) rider->canMove = true;
    onReadyToRide.Emit();
}

// --- the celebration -----------------------------------------------------------------------------------

void ZipLinePlayerAnimation::Celebrate() {
    StartCoroutine(CelebrateRoutine());
}

hl::Routine ZipLinePlayerAnimation::CelebrateRoutine() {
    const ZipLine_miniGame* game = controller;
    if (game == nullptr) co_return;
    const hl::Transform* finish = game->winningTrigger;
    // Held as a reference because the loop below checks it again after every wait; the plain
    // pointer taken from it is used only before the first one.
    const hl::Ref<ZiplinePlayer> rider = game->currentPlayer;
    ZiplinePlayer* player = rider;
    // The checks come before any change, so without a finish point or rider nothing is altered and
    // onCelebrated is not emitted.
    if (finish == nullptr || player == nullptr) co_return;
    const Vec3 target = finish->Position();
    if (hl::Transform* rod = player->dynamicRod.targetObject) rod->GetGameObject().SetActive(false);
    player->CanRotate = false;
    if (hl::Animator* animator = anim) {
        animator->SetBool(kWalkOnRope, false);
        animator->SetTrigger("PlayerWon");
        animator->SetSpeed(kCelebratePlayback);
    }
    hl::Transform& self = GetTransform();
    const Vec3 from = self.Position();
    // Unlike the walk to the line, the target keeps its own height, so the path may climb or drop
    // and the distance includes that.
    const float dist = Mathf::Distance(from, target);

    // One unit per second, the lean settling back to the centre on the way.
    float t = 0.0f;
    while (t < 1.0f) {
        if (ZiplinePlayer* still = rider) {
            still->GetRotationInput();
            still->RotateBodies();
        }
        t += hl::Time::DeltaTime() / dist;
        self.SetPosition(Mathf::Lerp(from, target, t));
        co_await hl::NextFrame{};
    }
    if (hl::Animator* animator = anim) {
        animator->SetSpeed(1.0f);
        animator->SetTrigger("TurnAround");
    }
    // Emitted on arrival, before the half turn, so listeners act while the rider is still to turn.
    onCelebrated.Emit();
    co_await HalfTurn(self, kTurnRate, self.Up());
}

// This class's own table is searched first, so a name listed here wins over the same name in
// Component.
const hl::Operation* ZipLinePlayerAnimation::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&ZipLinePlayerAnimation::ResetAnim>("ResetAnim"),
        hl::Op<&ZipLinePlayerAnimation::PlayWalkAnim>("PlayWalkAnim"),
        hl::Op<&ZipLinePlayerAnimation::PlayJumpAnim>("PlayJumpAnim"),
        hl::Op<&ZipLinePlayerAnimation::PlayerIsFalling>("PlayerIsFalling"),
        hl::Op<&ZipLinePlayerAnimation::SetAnimSpeed>("SetAnimSpeed"),
        hl::Op<&ZipLinePlayerAnimation::StartWalking>("StartWalking"),
        hl::Op<&ZipLinePlayerAnimation::Celebrate>("Celebrate"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
