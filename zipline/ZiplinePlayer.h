#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "rope/DynamicBodyData.h"

namespace hl {
class Animator;
}
class DynamicRope;
class RagdollSetup;
class ZipLine_miniGame;

// The rider hanging from the zip line. Each frame it slides along its line at the run's speed,
// turns the finger's sideways drag into a lean in [-1, 1] that drifts back to the centre by itself,
// poses body, spine and trolley from the smoothed lean, sways the line with the body's tilt, keeps
// the drag sound looping and tells the controller when the end of the line is reached.
//
// The rider cannot fall: leaning never ends a run. The only way to fail is to touch a hurdle without
// a boost (Crashed). The animator is off for the whole ride; the body is posed only through the
// three body-part records, and the controller switches the animator on again for the finish.
class ZiplinePlayer : public hl::Component {
public:
    static constexpr float kTouchScale = 1000.0f;  // pixels of drag per unit of lean at sensitivity 1
    static constexpr float kHeldDriftShare = 0.1f;  // the drift while a finger rests on the field
    static constexpr float kSmoothRate = 4.0f;      // share of the gap the smoothed lean closes per second
    static constexpr float kDragVolume = 0.5f;      // the slide sound, and while boosting:
    static constexpr float kBoostDragVolume = 1.0f;

    // --- tuning (scene) ---
    bool CanRotate = true;                 // false: finger input is ignored and the lean returns to the centre
    float moveSpeed = 2.0f;                // 0..30, hundredths of the line per second (the base speed)
    hl::Vec2 moveSpeedClamp{1.0f, 30.0f};  // (min, max) of the effective speed, same unit
    float TiltForce = 1.0f;                // 0..2, lean per second of the drift back to the centre
    float touchSens = 1.0f;                // 0..5, finger-drag sensitivity
    hl::Ref<hl::Transform> ropeMidPoint;   // handed to each line as the point its dip follows
    hl::Ref<RagdollSetup> regdoll;         // the rider's ragdoll, used by the controller on a crash
    hl::Ref<hl::GameObject> FinishCamAdapter;  // finish camera set-up, hidden until the finish
    DynamicBodyData playerBody;            // its target is what slides along the line and tilts
    DynamicBodyData playerSpine;           // tilted against the body
    DynamicBodyData dynamicRod;            // shifted sideways with the lean (moved, not rotated)

    // --- set up by the scene's builder ---
    hl::Ref<ZipLine_miniGame> controller;  // the run this rider belongs to: its boost, crash rule and arrivals
    hl::Signal<> onArrived;                // the end of the line is reached (canMove is already false)
    hl::Signal<> onCrashed;                // a hurdle was touched while crashes count
    hl::Signal<> onScored;                 // a hurdle was touched while boosting: smashed for score

    // --- state ---
    float smoothTimer = 0.0f;              // the smoothed lean: what everyone else reads
    hl::Ref<DynamicRope> dynamicRope;      // the line being ridden
    hl::Ref<hl::Transform> playerObj;      // playerBody's target, taken at set-up
    float timer = 0.0f;                    // the raw lean
    float playerZAngle = 0.0f;             // degrees in (-180, 180]: the body's sideways tilt
    float dynamicTouchInput = 0.0f;        // this frame's finger share of the lean
    hl::Ref<hl::Animator> Anim;            // the rider's animator, switched off at set-up
    bool canMove = false;                  // riding: the per-frame work runs only while set
    float initialTilt = 0.0f;              // TiltForce at wake-up, restored at every set-up

    // --- operations ---
    // Puts the rider onto a line afresh: lean centred, animator off, the ride's buzz on. The
    // controller then attaches it to the line.
    void SetupPlayer(DynamicRope* rope);
    // A hurdle was touched: the run fails, or while boosting the hurdle is smashed for score.
    void Crashed();
    // The lean from this frame's drag and the drift back to the centre.
    void GetRotationInput() noexcept;
    // Poses body, spine and trolley from the smoothed lean.
    void RotateBodies() noexcept;

    // --- lifecycle ---
    void Awake() override;
    void Update() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // The body's local z angle in (-180, 180].
    [[nodiscard]] float GetZAngle() const noexcept;
    // The end of the line is reached: stop and hand over to the controller.
    [[nodiscard]] bool IsComplete();
    void MovePlayer() noexcept;
    void SoundsHandle() noexcept;
};
