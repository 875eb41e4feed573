#pragma once

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/spline/Spline.h"
#include "platform/core/Transform.h"

// One rope of a course: the slack line the walker crosses and the line the zipline rider slides
// along. It owns the rope's shape (one Bezier segment between the spline's first two nodes), the
// traveller's progress along it and every motion of the rope: the dip that travels with the
// traveller's mid point, a vertical sway at each step, a sideways shift with the lean, and the
// spring back to a straight line after a fall or a jump.
//
// x is sideways, y up and z along the rope. Positions along the rope are asked for by the covered
// fraction of its length (0 at the start node, 1 at the end node).
//
// The mid point is a child of the traveller: the rope sets its world position at set-up and during
// the spring-back, and otherwise only its local x (sideways shake) and local y (sway), so the dip
// moves along the rope with the traveller.
class DynamicRope : public hl::Component {
public:
    // Seconds the jump's spring-back waits before it starts.
    static constexpr float kSpringBackDelay = 0.5f;
    // Rate of the traveller's blend back onto the rope, per second (the blend takes 1/3 s).
    static constexpr float kBlendRate = 3.0f;
    // The blend timer rests once above this.
    static constexpr float kBlendRest = 10.0f;

    // --- shape and tuning (scene) ---
    bool shouldUpdateMesh = true;   // false: moving the traveller leaves the shape alone (jumps)
    hl::Ref<hl::Spline> splineRope;  // the spline on this object when left empty
    float ropeSpeed = 0.0f;          // seconds of one vertical sway; 0 or less: no sway
    float ropeAmp = 0.0f;            // scene units of vertical sway
    float ropeShakeYOffset = 0.0f;   // scene units from the traveller up to the mid point at set-up
    int ReduceXShake = 250;          // degrees of lean per unit of sideways shift; 0: no shift
    hl::Curve shakeOnYBehave;        // sway shape over sway time 0..1
    hl::Curve shakeOnXBehave;        // sideways shape over running game time (s) x shake speed
    hl::Curve fallingRopeBehave;     // spring-back shape over 0..1 (may overshoot 1: a bounce)
    hl::Curve gainInterestBehave;    // pull toward the mid point over the covered fraction

    // --- progress and state ---
    float distanceCovered = 0.0f;  // covered fraction; may pass 1 in the last frame
    hl::Ref<hl::Transform> player;
    hl::Ref<hl::Transform> midPoint;
    hl::SplineNode* sn1 = nullptr;  // start node; owned by splineRope
    hl::SplineNode* sn2 = nullptr;  // end node
    float ropeTimer = 1.0f;         // sway time; the sway runs while below 1
    float yShakePos = 0.0f;         // the mid point's local height at rest
    bool CanWork = false;           // the rope follows its traveller; false after a fall
    float interest = 1.0f;          // last value of gainInterestBehave
    float slowlyReset = 0.0f;       // blend timer back onto the rope; blends while in [0, 10]
    hl::Vec3 cashePos{0.0f};        // the traveller's world position when the blend started
    float shakeOnX = 0.0f;          // last sideways shift of the mid point (local units)
    float shakeTimerY = 0.0f;       // last vertical sway offset
    bool resettingRope = false;     // the spring-back is moving the mid point
    hl::Vec3 nodeDir1{0.0f};        // the end nodes' directions as the scene made them
    hl::Vec3 nodeDir2{0.0f};
    hl::CurveSample Tempsample;     // the last sample of GetPositionAtCurve (local space)

    // --- operations ---
    // Makes this rope the active rope for a traveller and its mid point (a child of the traveller).
    // A spline with fewer than two nodes stops the set-up with an error; the rope stays inert.
    void SetupRope(hl::Transform* newPlayer, hl::Transform* newMidPoint);
    // Advances progress by moveSpeed fractions per second, places targetObj on the rope and
    // reshapes the rope. Once per frame by the traveller.
    void MoveTargetOnRope(hl::Transform* targetObj, float moveSpeed) noexcept;
    // Shifts the mid point sideways for a lean of zAngle degrees.
    void ShakeRopeOnX(float zAngle, float shakeSpeed) noexcept;
    // Restarts the vertical sway. The arguments are kept for the callers and have no effect: the
    // sway always runs with ropeSpeed and ropeAmp.
    void ShakeRopeOnY(float speed, float amp) noexcept;
    // Cancels the running spring-back and starts it again: the rope straightens under the traveller
    // within 1/speed s. With resetMidP (a jump) it waits 0.5 s first, returns the mid point to its
    // rest offset afterwards and keeps following; without (a fall) the rope stops following.
    void ShakeAfterFell(float speed, bool resetMidP);

    // World position at a covered fraction (clamped to 0..1); with onDistCovered the fraction is
    // distanceCovered. Stores the sample in Tempsample.
    [[nodiscard]] hl::Vec3 GetPositionAtCurve(bool onDistCovered, float value) noexcept;
    // The curve's rotation at a fraction (clamped), in the spline's own frame.
    [[nodiscard]] hl::Quat GetRotationAtCurve(float value) const noexcept;
    // Where the rope would lie if taut: on the straight line between the end nodes' world positions
    // at a fraction (with onDistCovered: distanceCovered + percent), clamped to 0..1.
    [[nodiscard]] hl::Vec3 GetRopeResetPoint(bool onDistCovered, float percent) const noexcept;
    // Advances distanceCovered by increment and returns where a jump lands: above the taut line
    // by the rope's dip there, weighted by gainInterestBehave.
    [[nodiscard]] hl::Vec3 GetLandingPos(float increment) noexcept;
    // The target has covered the whole rope (the end-of-rope test of whoever rides it).
    [[nodiscard]] bool ReachedEnd() const noexcept { return distanceCovered >= 1.0f; }

    // --- lifecycle ---
    void Awake() override;
    // The developer key: 0 of the top row puts the traveller near the end of the rope.
    void Update() override;
    // Developer overlay: the spline's nodes with their handles, and the mid point.
    void OnDrawGizmos() override;

private:
    void UpdateRopeMidPt() noexcept;
    void ShakeRopeOnYAxis() noexcept;
    hl::Routine ShakeRopeAfterFelling(float speed, bool resetMidP, bool delay);
    void ResetRopeTransform() noexcept;
    [[nodiscard]] hl::Vec3 NodeWorldPos(const hl::SplineNode& node) const noexcept;
    // The transform the nodes live in: the spline's object (normally this one).
    [[nodiscard]] const hl::Transform& SplineSpace() const noexcept;
    // sn1 and sn2 are usable: taken, and the spline that owns them still alive.
    [[nodiscard]] bool HasNodes() const noexcept { return sn1 != nullptr && sn2 != nullptr && nodeSpline_; }

    // Whether nodeDir1/nodeDir2 hold the scene's directions. NOTE: a flag rather than "nodeDir1 is
    // zero", since a node whose handle lies on a node at the local origin has a zero direction.
    bool directionsStored_ = false;
    // The spline sn1 and sn2 belong to. NOTE: the nodes die with it, so every use of them checks
    // this handle first; a destroyed spline leaves the rope without nodes, not with freed ones.
    hl::Ref<hl::Spline> nodeSpline_;
};
