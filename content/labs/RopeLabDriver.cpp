/*
 * Runs a rope crossing frame by frame. Update reads the keys and the drag, moves the traveller and
 * passes its current roll to the rope; LateUpdate then applies the new lean, so the rope works
 * with the roll the previous frame left. Restart puts traveller, rope and camera back at the
 * start, and is reached from Start, the R key and a delayed call at the rope's end. It does
 * nothing unless rope, traveller and mid point are set.
 */
#include "content/labs/RopeLabDriver.h"

#include "camera/CameraControll.h"
#include "content/scenes/RopeRig.h"
#include "content/scenes/World.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "shell/input/FixedTouchField.h"
#include "rope/DynamicRope.h"

namespace content {

void RopeLabDriver::Start() {
    // The side camera waits switched off; with it on and the rig's camera off, it is the main one.
    hl::GameObject* side = hl::GameObject::Create("SideViewCamera");
    side->tag = "MainCamera";
    auto* camera = side->AddComponent<hl::Camera>();
    camera->fieldOfView = kSideViewFieldOfView;
    const float midZ = (world::kStartPlatformEdgeZ + world::kFarPlatformEdgeZ) * 0.5f;
    // Eye and aim share their height and z, so the view is level and looks straight across the
    // rope's line at x = 0.
    const hl::Vec3 eye(kSideViewDistance, world::kPlatformTopY - kSideViewDrop, midZ);
    side->GetTransform().SetPosition(eye);
    side->GetTransform().LookAt(hl::Vec3(0.0f, world::kPlatformTopY - kSideViewDrop, midZ));
    side->SetActive(false);
    sideView_ = side;
    Restart();
}

void RopeLabDriver::ToggleSideView() {
    hl::GameObject* side = sideView_.Get();
    CameraControll* rig = cameraRig.Get();
    if (side == nullptr) return;
    // The side object's own active flag is the record of which view is on; both cameras are
    // switched from this one value.
    const bool toSide = !side->ActiveSelf();
    side->SetActive(toSide);
    if (rig != nullptr) {
        if (hl::Camera* follow = rig->GetComponentInChildren<hl::Camera>(true)) follow->SetEnabled(!toSide);
    }
}

const hl::Operation* RopeLabDriver::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&RopeLabDriver::Restart>("Restart"),
                                             hl::Op<&RopeLabDriver::ToggleSideView>("ToggleSideView")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}

void RopeLabDriver::Restart() {
    DynamicRope* r = rope.Get();
    hl::Transform* t = traveller.Get();
    if (r == nullptr || t == nullptr || !midPoint) return;
    // Without this, a restart by key during the pause at the end would be followed by the pending
    // one, cutting the new crossing short.
    CancelInvoke("Restart");
    lean = 0.0f;
    stepTimer_ = 0.0f;
    t->SetPosition(r->GetRopeResetPoint(false, 0.0f));
    // After a restart by key the same Update goes on to read the roll, so it is levelled here and
    // not left to LateUpdate.
    body.RotateTarget(0.0f);
    r->SetupRope(t, midPoint.Get());
    if (CameraControll* cam = cameraRig.Get()) {
        // The rig keeps its height and pitch; it starts a fixed distance behind the traveller.
        hl::Transform& rig = cam->GetTransform();
        const hl::Vec3 start = t->Position();
        rig.SetPosition(hl::Vec3(0.0f, world::kPlatformTopY + camera_rig::kHeightAboveDeck, start.z - camera_rig::kBehindWalker));
        cam->SetupSlacklineCam(t, midPoint.Get(), RopeProgress::Of(r, &DynamicRope::distanceCovered));
        cam->follow.RotateCamera = true;  // on the rope: aim at the mid point
    }
}

float RopeLabDriver::RollAngle() const noexcept {
    const hl::Transform* t = traveller.Get();
    if (t == nullptr) return 0.0f;
    const float z = t->LocalEulerAngles().z;
    // Angles above 180 become negative: 350 turns into -10, while 10 stays 10.
    return z > 180.0f && z < 360.0f ? z - 360.0f : z;
}

void RopeLabDriver::Update() {
    DynamicRope* r = rope.Get();
    hl::Transform* t = traveller.Get();
    if (r == nullptr || t == nullptr) return;

    if (hl::Input::GetKeyDown(hl::Key::F)) r->ShakeAfterFell(1.0f, false);
    if (hl::Input::GetKeyDown(hl::Key::J)) r->ShakeAfterFell(2.0f, true);
    if (hl::Input::GetKeyDown(hl::Key::R)) Restart();
    if (hl::Input::GetKeyDown(hl::Key::V)) ToggleSideView();

    const float dt = hl::Time::DeltaTime();
    lean = hl::Mathf::MoveTowards(lean, 0.0f, kLeanRelax * dt);
    // The drag is added after the relaxing step: from rest, 100 pixels give a lean of 0.4, and
    // from 250 pixels on the clamp holds it at 1.
    lean = hl::Mathf::Clamp(lean + FixedTouchField::TouchDist.x * kLeanPerPixel, -1.0f, 1.0f);

    if (r->ReachedEnd()) {
        // Update gets here on each frame spent at the end, so the check keeps a single restart
        // pending.
        if (!IsInvoking("Restart")) Invoke("Restart", kPauseAtEnd);
        return;
    }
    r->MoveTargetOnRope(t, kSpeed);
    r->ShakeRopeOnX(RollAngle(), 1.0f);
    stepTimer_ += dt;
    if (stepTimer_ >= kStepSeconds) {
        // Subtracting keeps the remainder, so the rhythm does not drift with the frame rate: 0.61
        // goes on from 0.01.
        stepTimer_ -= kStepSeconds;
        r->ShakeRopeOnY(0.85f, 0.2f);
    }
}

void RopeLabDriver::LateUpdate() {
    body.RotateTarget(lean);
    probeTimer_ += hl::Time::DeltaTime();
    if (probeTimer_ < kProbeSeconds) return;
    probeTimer_ -= kProbeSeconds;
    const DynamicRope* r = rope.Get();
    const hl::Transform* t = traveller.Get();
    const hl::Transform* mid = midPoint.Get();
    if (r == nullptr || t == nullptr || mid == nullptr) return;
    hl::Trace::Event("state")
        .Str("obj", "RopeLab")
        .Num("progress", r->distanceCovered)
        .Num("dip", r->GetRopeResetPoint(true, 0.0f).y - t->Position().y)
        .Num("shift", mid->LocalPosition().x)
        .Bool("follows", r->CanWork);
}

}  // namespace content
