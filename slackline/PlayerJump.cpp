/*
 * Moves the walker through a jump by adding a height curve to a base point that slides towards the
 * landing. InitJump has to come before JumpNow, as it fixes the points JumpUpward works from.
 * Meanwhile the rope's mesh updates are paused until the walker comes down to it.
 */
#include "slackline/PlayerJump.h"

#include "camera/CameraControll.h"
#include "slackline/AnimationHandler.h"
#include "platform/core/Time.h"
#include "platform/render/Gizmos.h"
#include "rope/DynamicRope.h"
#include "slackline/WalkingPlayer.h"

void PlayerJump::InitJump(WalkingPlayer* jumper) {
    player = jumper;
    if (jumper == nullptr) return;
    DynamicRope* rope = jumper->dynamicRope;
    if (rope == nullptr) return;
    finalPos = rope->GetLandingPos(forwardDistance);
    initialPos = jumper->GetTransform().Position();
    cacheInitial = initialPos;
    jumpPos = hl::Vec3(finalPos.x, rope->GetRopeResetPoint(true, 0.0f).y + jumpHeight, finalPos.z);
}

void PlayerJump::JumpNow() {
    // Two jump routines at once would both write the walker's position.
    StopAllCoroutines();
    StartCoroutine(JumpUpward());
}

void PlayerJump::UpdateInitialPos(float t) noexcept {
    initialPos = hl::Mathf::Lerp(cacheInitial, finalPos, t);
}

hl::Routine PlayerJump::JumpUpward() {
    WalkingPlayer* walker = player;
    DynamicRope* rope = walker != nullptr ? walker->dynamicRope.Get() : nullptr;
    if (walker == nullptr || rope == nullptr) co_return;
    // The raw pointers are fetched anew from these references after each wait.
    hl::Ref<DynamicRope> ropeRef = rope;
    hl::Ref<WalkingPlayer> walkerRef = walker;

    walker->IsJumping = true;
    rope->shouldUpdateMesh = false;
    if (AnimationHandler* handler = walker->animHandler) handler->PlayJumpAnim();
    if (CameraControll* camera = CameraControll::Instance) camera->follow.IsJumping = true;
    float timer = 0.0f;
    bool reachedBasePos = false;
    const float resetHeight = rope->GetRopeResetPoint(true, 0.0f).y;

    while (timer < 1.0f) {
        // The walker or the rope may go with a scene change between two steps.
        walker = walkerRef;
        rope = ropeRef;
        if (walker == nullptr || rope == nullptr) co_return;
        // jumpSpeed is a duration: at 0.5, a frame of 0.02 s advances the timer by 0.04.
        timer += hl::Time::DeltaTime() / jumpSpeed;
        walker->GetTransform().SetPosition(initialPos + (jumpPos - initialPos) * upwardBehave.Evaluate(timer));
        walker->GetRotationInput();
        const hl::Transform* mid = walker->ropeMidPoint;
        // Happens once per jump, when the walker's mid point is down at the taut height and the
        // rope has finished resetting.
        if (!reachedBasePos && !rope->resettingRope && mid != nullptr && mid->Position().y <= resetHeight) {
            reachedBasePos = true;
            rope->shouldUpdateMesh = true;
        }
        // Doubling the timer brings the base to the landing point at half time, so the rest of the
        // jump is purely vertical.
        UpdateInitialPos(2.0f * timer);
        co_await hl::NextFrame{};
    }

    walker = walkerRef;
    rope = ropeRef;
    if (walker != nullptr) {
        if (AnimationHandler* handler = walker->animHandler) handler->PlayWalkAnim();
        walker->IsJumping = false;
    }
    if (rope != nullptr) rope->slowlyReset = 0.0f;
    if (CameraControll* camera = CameraControll::Instance) camera->follow.IsJumping = false;
}


void PlayerJump::OnDrawGizmos() {
    hl::Gizmos::color = hl::Color::kRed;
    hl::Gizmos::DrawSphere(finalPos, kLandingMarkRadius);
}
