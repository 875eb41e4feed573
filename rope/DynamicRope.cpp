/*
 * Bends a spline's first segment toward a mid point by rewriting the directions of its two end
 * nodes, and turns covered fractions into world positions. SetupRope comes first; after it, each
 * MoveTargetOnRope call advances distanceCovered, places the traveller, then reshapes and sways
 * the rope. The shakes only move the mid point, and UpdateRopeMidPt turns its position into the
 * curve. ShakeAfterFell starts a coroutine that moves the mid point itself, until it finishes or
 * the next set-up or spring-back stops it.
 */
#include "rope/DynamicRope.h"

#include "platform/render/Gizmos.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"

using hl::Mathf;
using hl::Vec3;

void DynamicRope::Awake() {
    if (!splineRope) splineRope = GetComponent<hl::Spline>();
    // The end nodes are known before any set-up, so the taut-line queries answer from the start.
    if (const hl::Spline* spline = splineRope.Get(); spline != nullptr && spline->NodeCount() >= 2) {
        sn1 = &spline->Node(0);
        sn2 = &spline->Node(1);
        // Recorded together with the two pointers, because HasNodes accepts them only while this
        // handle is alive.
        nodeSpline_ = splineRope;
    }
}

void DynamicRope::Update() {
    // A developer's shortcut to the end of the rope; on desktop it would be a cheat, so only
    // development builds have it.
    if (hl::Application::IsDevelopmentBuild() && hl::Input::GetKeyDown(hl::Key::Digit0)) distanceCovered = 0.95f;
}

// --- set-up ------------------------------------------------------------------------------------------

void DynamicRope::SetupRope(hl::Transform* newPlayer, hl::Transform* newMidPoint) {
    const hl::Spline* spline = splineRope.Get();
    // The checks come before any state changes, so a refused set-up leaves the previous one as it
    // was.
    if (spline == nullptr || spline->NodeCount() < 2) {
        hl::Debug::LogError("DynamicRope on '" + GetGameObject().name +
                            "': the rope's spline needs at least two nodes; set-up stopped");
        return;
    }
    if (newPlayer == nullptr || newMidPoint == nullptr) {
        hl::Debug::LogError("DynamicRope on '" + GetGameObject().name +
                            "': set-up needs a traveller and its mid point; set-up stopped");
        return;
    }
    if (spline->NodeCount() > 2) {
        hl::Debug::LogWarning("DynamicRope on '" + GetGameObject().name +
                              "': the spline has more than two nodes; the rope bends its first segment only");
    }

    SetEnabled(true);
    distanceCovered = 0.0f;
    sn1 = &spline->Node(0);
    sn2 = &spline->Node(1);
    nodeSpline_ = splineRope;
    player = newPlayer;
    midPoint = newMidPoint;
    // Needs sn1, sn2 and nodeSpline_ from above. The rope is first shaped with the mid point
    // halfway along the straight line; only then does the mid point move to its place at the
    // traveller.
    newMidPoint->SetPosition(GetRopeResetPoint(false, 0.5f));
    ResetRopeTransform();
    UpdateRopeMidPt();
    resettingRope = false;
    newMidPoint->SetPosition(newPlayer->Position() + Vec3(0.0f, ropeShakeYOffset, 0.0f));
    // Read after the move above, since this local height is the base the sway adds its offset to.
    yShakePos = newMidPoint->LocalPosition().y;
    CanWork = true;
    // A spring-back still running from before would go on moving the mid point and could clear
    // CanWork again.
    StopAllCoroutines();
}

// The first call saves the directions and later calls restore them. It has to run before
// UpdateRopeMidPt first overwrites them, or bent handles would be saved as the scene's own.
void DynamicRope::ResetRopeTransform() noexcept {
    if (!directionsStored_) {
        nodeDir1 = sn1->Direction();
        nodeDir2 = sn2->Direction();
        directionsStored_ = true;
    } else {
        sn1->SetDirection(nodeDir1);
        sn2->SetDirection(nodeDir2);
    }
}

// --- per-frame work ----------------------------------------------------------------------------------

void DynamicRope::MoveTargetOnRope(hl::Transform* targetObj, float moveSpeed) noexcept {
    const float dt = hl::Time::DeltaTime();
    distanceCovered += dt * moveSpeed;
    if (targetObj != nullptr) {
        // The start position is captured while the timer is exactly 0, so setting slowlyReset to 0
        // begins a new blend. A first frame of 0.1 s gives a weight of 0.3.
        if (slowlyReset >= 0.0f && slowlyReset <= kBlendRest) {
            if (slowlyReset <= 0.0f) cashePos = targetObj->Position();
            slowlyReset += dt * kBlendRate;
            targetObj->SetPosition(Mathf::Lerp(cashePos, GetPositionAtCurve(false, distanceCovered), slowlyReset));
        } else {
            targetObj->SetPosition(GetPositionAtCurve(false, distanceCovered));
        }
    }
    // Runs after the traveller is placed, because the mid point moves with it as its child. The
    // sway comes after the reshaping, so its offset reaches the handles on the next reshaping.
    if (CanWork && shouldUpdateMesh) {
        UpdateRopeMidPt();
        ShakeRopeOnYAxis();
    }
}

void DynamicRope::UpdateRopeMidPt() noexcept {
    hl::Transform* mid = midPoint.Get();
    if (mid == nullptr || !HasNodes()) return;
    interest = gainInterestBehave.Evaluate(distanceCovered);
    const Vec3 target = mid->Position();
    // Both inner control points land at node + interest * (mid point - node): the entering handle
    // of sn2 is the mirror of its direction. The offsets are measured in the world and turned into
    // the spline's local space, so a rotated or scaled rope object dips toward its mid point too.
    const hl::Transform& space = SplineSpace();
    // A node's direction is the position of its handle, not an offset. Example with an
    // untransformed spline, interest 0.5 and the mid point at (0, -1, 5): sn1 at the origin gets
    // (0, -0.5, 2.5). sn2 at (0, 0, 10) gets (0, 0.5, 12.5), whose mirror (0, -0.5, 7.5) lies
    // halfway to the mid point.
    sn1->SetDirection(sn1->Position() + interest * space.InverseTransformVector(target - NodeWorldPos(*sn1)));
    sn2->SetDirection(sn2->Position() + interest * space.InverseTransformVector(NodeWorldPos(*sn2) - target));
}

void DynamicRope::ShakeRopeOnYAxis() noexcept {
    if (ropeTimer >= 1.0f) return;
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(ropeSpeed > 0.0f)) {
        ropeTimer = 1.0f;  // a sway of no duration is over at once
        return;
    }
    // With ropeSpeed 0.5, a frame of 0.02 s advances the timer by 0.04. The last offset stays on
    // the mid point, so it returns to rest only if the curve ends at 0.
    ropeTimer += hl::Time::DeltaTime() / ropeSpeed;
    shakeTimerY = shakeOnYBehave.Evaluate(ropeTimer) * ropeAmp;
    if (hl::Transform* mid = midPoint.Get()) {
        const Vec3 local = mid->LocalPosition();
        mid->SetLocalPosition(Vec3(local.x, yShakePos + shakeTimerY, local.z));
    }
}

void DynamicRope::ShakeRopeOnX(float zAngle, float shakeSpeed) noexcept {
    // With ReduceXShake 250, a lean of 50 degrees and a curve value of 1, the shift is 0.2. The
    // zero test also guards the division.
    shakeOnX = ReduceXShake != 0
                   ? shakeOnXBehave.Evaluate(hl::Time::time() * shakeSpeed) * (zAngle / static_cast<float>(ReduceXShake))
                   : 0.0f;
    if (hl::Transform* mid = midPoint.Get()) {
        const Vec3 local = mid->LocalPosition();
        mid->SetLocalPosition(Vec3(shakeOnX, local.y, local.z));
    }
}

// Only rewinds the timer; ShakeRopeOnYAxis plays the sway during the following MoveTargetOnRope
// calls.
void DynamicRope::ShakeRopeOnY(float /*speed*/, float /*amp*/) noexcept { ropeTimer = 0.0f; }

// --- spring-back -------------------------------------------------------------------------------------

void DynamicRope::ShakeAfterFell(float speed, bool resetMidP) {
    // Stops the running spring-back before the checks, so even an ignored call cancels it.
    StopAllCoroutines();
    if (!midPoint || !HasNodes()) {
        hl::Debug::LogWarning("DynamicRope on '" + GetGameObject().name + "': spring-back before set-up ignored");
        return;
    }
    // Without a positive speed the coroutine's timer would never reach 1 and its first loop would
    // not end.
    if (!(speed > 0.0f)) {
        hl::Debug::LogWarning("DynamicRope on '" + GetGameObject().name + "': spring-back needs a speed above 0; ignored");
        return;
    }
    StartCoroutine(ShakeRopeAfterFelling(speed, resetMidP, resetMidP));
}

hl::Routine DynamicRope::ShakeRopeAfterFelling(float speed, bool resetMidP, bool delay) {
    if (delay) co_await hl::WaitForSeconds{kSpringBackDelay};
    // The mid point is looked up at every step: its walker may be gone while the rope waits.
    hl::Transform* mid = midPoint.Get();
    if (mid == nullptr) co_return;

    ropeTimer = 2.0f;  // ends the vertical sway
    const Vec3 currentPos = mid->Position();
    const Vec3 resetPoint = GetRopeResetPoint(true, 0.0f);
    // Read before the loop moves the mid point, because the return leg uses this height as its
    // rest height.
    const Vec3 localMidPoint = mid->LocalPosition();
    resettingRope = true;
    float timer = 0.0f;
    // With speed 2 and frames of 0.15 s the timer goes 0.3, 0.6, 0.9, 1.2, so the last step can
    // read the curve beyond 1.
    do {
        timer += hl::Time::DeltaTime() * speed;
        // Unclamped: the curve may carry the rope past the straight line and back.
        mid->SetPosition(currentPos + (resetPoint - currentPos) * fallingRopeBehave.Evaluate(timer));
        // Reshapes the rope here because MoveTargetOnRope does so only while CanWork and
        // shouldUpdateMesh are both set.
        UpdateRopeMidPt();
        co_await hl::NextFrame{};
        if ((mid = midPoint.Get()) == nullptr) co_return;
    } while (timer < 1.0f);

    if (!resetMidP) {
        CanWork = false;  // resettingRope stays set until the next set-up
        co_return;
    }
    timer = 0.0f;
    // This leg works in local space, so the mid point travels with the traveller while it returns
    // to rest.
    const Vec3 TempMidPoint = mid->LocalPosition();
    resettingRope = false;
    const Vec3 rest(0.0f, localMidPoint.y, 0.0f);
    // Three times the spring-back's rate. The step is clamped so the mid point ends exactly at its
    // rest offset rather than up to one frame's step beyond it.
    while (timer < 1.0f) {
        timer += hl::Time::DeltaTime() * speed * 3.0f;
        mid->SetLocalPosition(TempMidPoint + (rest - TempMidPoint) * Mathf::Clamp01(timer));
        co_await hl::NextFrame{};
        if ((mid = midPoint.Get()) == nullptr) co_return;
    }
}

// --- queries -----------------------------------------------------------------------------------------

const hl::Transform& DynamicRope::SplineSpace() const noexcept {
    const hl::Spline* spline = splineRope.Get();
    return spline != nullptr ? spline->GetTransform() : GetTransform();
}

Vec3 DynamicRope::NodeWorldPos(const hl::SplineNode& node) const noexcept {
    return SplineSpace().TransformPoint(node.Position());
}

Vec3 DynamicRope::GetPositionAtCurve(bool onDistCovered, float value) noexcept {
    const hl::Spline* spline = splineRope.Get();
    if (spline == nullptr) return GetTransform().Position();
    // The clamp holds positions at the rope's end when distanceCovered passes 1. On a rope of
    // length 20, a fraction of 0.25 samples at distance 5.
    const float fraction = Mathf::Clamp01(onDistCovered ? distanceCovered : value);
    Tempsample = spline->GetSampleAtDistance(fraction * spline->Length());
    return spline->GetTransform().TransformPoint(Tempsample.location);
}

hl::Quat DynamicRope::GetRotationAtCurve(float value) const noexcept {
    const hl::Spline* spline = splineRope.Get();
    if (spline == nullptr) return hl::Quaternion::Identity();
    return spline->GetSampleAtDistance(Mathf::Clamp01(value) * spline->Length()).rotation;
}

Vec3 DynamicRope::GetRopeResetPoint(bool onDistCovered, float percent) const noexcept {
    if (!HasNodes()) return GetTransform().Position();
    // Here percent is added to distanceCovered, whereas GetPositionAtCurve ignores its value in
    // that mode: 0.5 covered plus 0.25 gives 0.75.
    const float fraction = Mathf::Clamp01(onDistCovered ? distanceCovered + percent : percent);
    return Mathf::Lerp(NodeWorldPos(*sn1), NodeWorldPos(*sn2), fraction);
}

Vec3 DynamicRope::GetLandingPos(float increment) noexcept {
    // The advance is permanent, so calling this twice moves progress twice.
    distanceCovered += increment;
    const Vec3 curve = GetPositionAtCurve(false, distanceCovered);
    const Vec3 taut = GetRopeResetPoint(true, 0.0f);
    const float weight = Mathf::Clamp01(gainInterestBehave.Evaluate(distanceCovered));
    // The height lies between the taut line and the curve: taut 10, curve 8 and weight 0.5 give 9.
    // Sideways the result stays on the taut line.
    return Vec3(taut.x, taut.y + (curve.y - taut.y) * weight, curve.z);
}

void DynamicRope::OnDrawGizmos() {
    constexpr float kNodeRadius = 0.15f;
    constexpr float kMidPointRadius = 0.2f;
    if (const hl::Spline* spline = splineRope.Get()) {
        const hl::Transform& space = spline->GetTransform();
        hl::Gizmos::color = hl::Color::kYellow;
        for (int i = 0; i < spline->NodeCount(); ++i) {
            const hl::SplineNode& node = spline->Node(i);
            // Nodes and handles are in the spline's local space, so both are transformed before
            // drawing.
            const hl::Vec3 at = space.TransformPoint(node.Position());
            hl::Gizmos::DrawWireSphere(at, kNodeRadius);
            hl::Gizmos::DrawLine(at, space.TransformPoint(node.Direction()));
        }
    }
    if (const hl::Transform* mid = midPoint.Get()) {
        hl::Gizmos::color = hl::Color::kCyan;
        hl::Gizmos::DrawWireSphere(mid->Position(), kMidPointRadius);
    }
}
