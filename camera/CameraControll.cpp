/*
 * Drives the gameplay camera rig from two coroutines and a late-frame follow step. UpdateData and
 * UpdateWalkingCam each reset the shared progress t, record the rig's current pose as the starting
 * point and stop whatever coroutine is running before starting their own, so one transition at a
 * time writes the rig. RestToOrignal goes through UpdateData with the stored default pose. The
 * slackline work is handed to the follow member, which LateUpdate steps independently of the
 * coroutines.
 */
#include "camera/CameraControll.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Gizmos.h"

using hl::Mathf;
using hl::Quaternion;

void CameraControll::Awake() {
    Instance = this;
    desireAngle = Quaternion::Identity();
}

// The pose the rig has at Start becomes the default; until then the default is the world origin
// without rotation.
void CameraControll::Start() { SetOrignal(); }

void CameraControll::LateUpdate() {
    if (follow.canWork) MoveSlackLineCam();
}

const hl::Operation* CameraControll::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&CameraControll::RestToOrignal>("RestToOrignal")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}

// --- default pose ------------------------------------------------------------------------------------

void CameraControll::SetOrignal() {
    OrignalPosition = GetTransform().Position();
    orignalRotation = GetTransform().Rotation();
}

void CameraControll::RestToOrignal() { UpdateData(OrignalPosition, orignalRotation, false); }

// --- fixed-pose transition ---------------------------------------------------------------------------

void CameraControll::SetInit() {
    InitPosition = GetTransform().Position();
    InitAngle = GetTransform().Rotation();
}

// The glide starts from wherever the rig is now, so a call that interrupts another transition
// halfway carries on from that point without a jump.
void CameraControll::UpdateData(const hl::Vec3& pos, const hl::Quat& rotation, bool _setasDefault) {
    t = 0.0f;
    desirePosition = pos;
    desireAngle = rotation;
    SetInit();
    if (_setasDefault) {
        OrignalPosition = desirePosition;
        orignalRotation = desireAngle;
    }
    // The old coroutine has to go first: both kinds advance the same t, so two running together
    // would double the pace and fight over the rig.
    StopAllCoroutines();
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(MoveCamera());
}

// Progress is added before the pose is set, so the first step already moves the rig. With speed 1
// and frames of 0.3 s, t runs 0.3, 0.6, 0.9, 1.2: four steps, the last one past 1.
hl::Routine CameraControll::MoveCamera() {
    while (t < 1.0f) {
        t += hl::Time::DeltaTime() * speed;
        hl::Transform& rig = GetTransform();
        rig.SetPosition(Mathf::Lerp(InitPosition, desirePosition, anim.Evaluate(t)));
        // The rotation blends linearly in t, not along the easing curve.
        rig.SetRotation(Quaternion::Lerp(InitAngle, desireAngle, t));
        co_await hl::NextFrame{};
    }
}

// --- follow transition -------------------------------------------------------------------------------

void CameraControll::UpdateWalkingCam(const hl::Vec3& pos, const hl::Quat& Rot, bool canInit) {
    if (canInit) Init();
    t = 0.0f;
    InitPosition = GetTransform().Position();
    desirePosition = pos;
    InitAnglePos = GetTransform().Rotation();
    desireAnglePos = Rot;
    StopAllCoroutines();
    // With no target the previous transition has still been stopped, so the rig is left where it
    // stood. canFollow is not read until the glide is over, which lets callers set it after this
    // call.
    if (camTarget) StartCoroutine(FollowCamera());
}

hl::Routine CameraControll::FollowCamera() {
    t = 0.0f;
    while (t < 1.0f) {
        const hl::Transform* target = camTarget.Get();
        if (target == nullptr) co_return;  // the zone's target went away: stay where we are
        t += hl::Time::DeltaTime() * speed;
        const float blend = anim.Evaluate(t);
        // The target pose is read every step, so a moving target is tracked during the glide.
        positionOffset = Mathf::Lerp(InitPosition, target->Position() + desirePosition, blend);
        // Unlike in MoveCamera, the rotation follows the easing curve too, sharing the blend value
        // with the position.
        AngleOffset = Quaternion::Lerp(InitAnglePos, target->Rotation() * desireAnglePos, blend);
        GetTransform().SetPositionAndRotation(positionOffset, AngleOffset);
        co_await hl::NextFrame{};
    }
    for (;;) {
        const hl::Transform* target = camTarget.Get();
        // Checked every frame: clearing canFollow or losing the target ends the coroutine for
        // good, and setting canFollow again takes a new UpdateWalkingCam to resume. positionOffset
        // and AngleOffset keep their values from the glide's last step.
        if (!canFollow || target == nullptr) co_return;
        GetTransform().SetPositionAndRotation(target->Position() + desirePosition, target->Rotation() * desireAnglePos);
        co_await hl::NextFrame{};
    }
}

// --- slackline follow --------------------------------------------------------------------------------

void CameraControll::Init() { follow.Init(GetTransform()); }

void CameraControll::SetupSlacklineCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint,
                                       RopeProgress _currentRope) {
    follow.Setup(GetTransform(), _walkingPlayer, _ropeMidPoint, std::move(_currentRope));
}

void CameraControll::MoveSlackLineCam() { follow.Step(GetTransform()); }

// --- developer overlay -------------------------------------------------------------------------------

void CameraControll::OnDrawGizmos() {
    const hl::Vec3 rig = GetTransform().Position();
    if (const hl::Transform* target = camTarget.Get()) {
        hl::Gizmos::color = hl::Color::kGreen;
        hl::Gizmos::DrawLine(rig, target->Position());
        hl::Gizmos::DrawWireSphere(target->Position(), 0.25f);
    }
    if (const hl::Transform* walker = follow.targetObj.Get()) {
        hl::Gizmos::color = hl::Color{1.0f, 0.5f, 0.0f, 1.0f};
        hl::Gizmos::DrawLine(rig, walker->Position());
    }
    if (const hl::Transform* mid = follow._midPoint.Get()) {
        hl::Gizmos::color = hl::Color::kCyan;
        hl::Gizmos::DrawLine(rig, mid->Position() + follow.midPointOffset);
    }
    // White marks the default pose, and it also leaves the shared gizmo colour white for whatever
    // draws next.
    hl::Gizmos::color = hl::Color::kWhite;
    hl::Gizmos::DrawWireCube(OrignalPosition, hl::Vec3(0.3f));
}
