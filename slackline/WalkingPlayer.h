#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/core/Transform.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "rope/DynamicBodyData.h"

class AnimationHandler;
class BalanceWalk_MiniGame;
class DynamicRope;
class PlayerJump;

// The slackline walker: a character with a balance rod who walks the active rope by itself while
// the player keeps it upright by dragging left and right. This is the game's balance model:
//
// - the lean `timer` (-1..1) takes the drag (touchSens / 1000 per pixel), plus a drift of TiltForce
//   per second: away from upright while undisturbed (an unstable balance; exactly upright drifts
//   to the positive side), or steadily toward weightDir while the wind or the bird loads the rod;
// - the smoothed lean `smoothTimer` follows it at 4 x frame time a frame;
// - late in the frame the records roll body and spine by the smoothed lean and the rod by the raw
//   one; the body's roll, read back the next frame as playerZAngle, is the balance angle;
// - at or past the stop angle (behaviourAngles.x) the walker halts until upright again; past the
//   fall angle (behaviourAngles.y) it falls, except in the tutorial, which never fails.
//
// Positive lean means the finger moved right; the records turn it into a negative roll.
class WalkingPlayer : public hl::Component {
public:
    static constexpr float kPixelsPerLean = 1000.0f;  // drag pixels for a lean of touchSens
    static constexpr float kSmoothRate = 4.0f;        // smoothed lean: fraction of the gap per second
    static constexpr float kHintLean = 0.75f;         // tutorial hints at this smoothed lean and beyond
    static constexpr float kLastJumpAt = 0.85f;       // no jumps past this fraction of the rope
    static constexpr float kJumpSpringSpeed = 2.0f;   // the rope's spring-back under a jump
    // The rope's sway arguments at each step; kept for the callers, they have no effect.
    static constexpr float kStepSwaySpeed = 0.85f;
    static constexpr float kStepSwayAmp = 0.2f;

    // --- state and tuning, in the order the game's scenes list them ---
    bool CanRotate = true;       // drags may change the lean
    bool BirdIsSitting = false;  // a disturbance loads the rod: the bird or the wind
    bool IsJumping = false;      // a jump is under way
    bool IsStable = false;       // the walker may walk; false while the roll is at or past the stop angle
    bool IsDead = false;         // the roll passed the fall angle
    float moveSpeed = 2.0f;      // hundredths of the rope per second
    float TiltForce = 1.0f;      // drift of the lean per second; replaced while a disturbance acts
    float touchSens = 1.0f;      // lean per drag pixel is touchSens / 1000
    hl::Vec2 behaviourAngles{0.0f};  // x: the stop angle, y: the fall angle, degrees of roll
    hl::Ref<PlayerJump> playerJump;
    hl::Ref<hl::Transform> bodySpine;     // the bone that receives the wobble
    hl::Ref<hl::Transform> ropeMidPoint;  // the rope's mid point, a child of the walker
    hl::Ref<hl::Transform> rightHand;     // not used by the walk itself
    hl::Ref<hl::Transform> fakeRod;       // the loose rod shown in place of the held one at a win
    hl::Curve shakeOnXAxis;  // wobble shapes over wobble time 0..1
    hl::Curve shakeOnYAxis;
    hl::Curve shakeOnZAxis;
    float shakeSpeed = 0.25f;       // wobble cycles per second
    float shakeAmplitude = 50.0f;   // wobble degrees
    DynamicBodyData playerBody;     // rolls the walker's own object: its roll is the balance angle
    DynamicBodyData playerSpine;    // rolls the spine
    DynamicBodyData dynamicRod;     // rolls the held rod
    float smoothTimer = 0.0f;       // the smoothed lean, -1..1
    hl::Ref<AnimationHandler> animHandler;
    hl::Ref<DynamicRope> dynamicRope;  // the rope being walked
    hl::Ref<hl::Transform> playerObj;  // the walker's own object, set at set-up
    float timer = 0.0f;                // the lean, -1..1
    float playerZAngle = 0.0f;         // the walker's roll, degrees in (-180, 180]
    float dynamicTouchInput = 0.0f;    // this frame's drag contribution to the lean
    float weightDir = 1.0f;            // direction of the disturbance's push: +1, -1, or 0 for none
    float initialTilt = 0.2f;          // the undisturbed drift; replaced at wake by TiltForce
    float rotDir = 0.0f;               // the drift direction used this frame
    bool rotationPossible = false;     // drags count this frame
    float balanceTimer = 0.0f;         // wobble time
    float BalX = 0.0f;                 // wobble angles, degrees
    float BalY = 0.0f;
    float BalZ = 0.0f;
    hl::Vec3 balanceShake{0.0f};       // (BalX, BalY, BalZ)
    bool isDisturbed = false;          // the wobble plays

    // --- set up by the scene's builder ---
    hl::Ref<BalanceWalk_MiniGame> controller;  // the attempt: whether it runs, the tutorial and its hints
    hl::Signal<> onArrived;  // the rope's end is reached (the lean is zeroed)
    hl::Signal<> onFell;     // the roll passed the fall angle; the ragdoll has taken over

    // --- operations ---
    // Prepares the walker for an attempt on the rope and starts its walk onto it.
    void SetupPlayer(DynamicRope* rope);
    void SetRope(DynamicRope* rope);
    // Starts (shouldSit) or ends a disturbance pushing the lean toward dir at tiltForce per second.
    void SetWeightOnRod(bool shouldSit, float dir, float tiltForce) noexcept;
    // One step of the lean model.
    void GetRotationInput();
    // Rolls body, spine and rod by the lean and steps the wobble.
    void RotateBodies();
    // The stop and resume test: also at every footstep.
    void CanFurtherWalk();
    // Starts a jump unless one is under way, a disturbance acts, the walker is unstable or past 85 %.
    void DoJump();
    // |roll| / playerBody.LimitAngle, or 0 when that limit is 0.
    [[nodiscard]] float GetZAngleClamped() const noexcept;

    // --- lifecycle ---
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // The frame's steps while the attempt runs: roll, completion, fall, walk, lean, hints, stops.
    void Mechanics();
    // The local z Euler angle of playerObj, read in (-180, 180].
    [[nodiscard]] float GetZAngle() const noexcept;
    // True when the rope's end is reached; then the lean is zeroed and onArrived reported.
    bool IsComplete();
    // True when the walker fell this frame (never in the tutorial).
    bool GoingToDie();
    void MovePlayer() noexcept;
    void TutorialController() const;
    void BalanceIfDisturbed() noexcept;
};
