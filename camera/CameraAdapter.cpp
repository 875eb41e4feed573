#include "camera/CameraAdapter.h"

#include "camera/CameraControll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Gizmos.h"

namespace {
// The zone's volume in the overlay: green at half opacity.
constexpr hl::Color kVolumeColor{0.0f, 1.0f, 0.0f, 0.5f};
}  // namespace

void CameraAdapter::Awake() {
    boxCollider = GetComponent<hl::BoxCollider>();
}

void CameraAdapter::OnEnable() {
    if (!setOnCollision) Invoke("dely", Delay);
}

void CameraAdapter::OnDisable() {
    if (!ResetOnDisable) return;
    if (CameraControll* camera = CameraControll::Instance) camera->RestToOrignal();
}

void CameraAdapter::dely() {
    CameraControll* camera = CameraControll::Instance;
    if (camera == nullptr) return;
    if (SlackLineCamEnable) {
        Snap();
    } else if (WalingCamEnable) {
        camera->camTarget = Lookat;
        if (ImplementWithoutLerp) {
            Snap();
            camera->positionOffset = camera->GetTransform().Position();
            camera->AngleOffset = camera->GetTransform().Rotation();
        }
        camera->UpdateWalkingCam(hl::Vec3(0.0f), hl::Quaternion::Identity(), CanInit);
    } else {
        if (ImplementWithoutLerp) Snap();
        camera->UpdateData(GetTransform().Position(), GetTransform().Rotation(), SetAsDefaultPos);
    }
    camera->canFollow = WalingCamEnable;
}

void CameraAdapter::OnTriggerEnter(hl::Collider& other) {
    if (!other.GetGameObject().CompareTag(kPlayerTag) || !WalingCamEnable || !setOnCollision) return;
    CameraControll* camera = CameraControll::Instance;
    if (camera == nullptr) return;
    hl::Trace::Event("trigger").Str("obj", GetGameObject().name).Str("tag", kPlayerTag);
    if (ImplementWithoutLerp) {
        Snap();
        camera->positionOffset = camera->GetTransform().Position();
        camera->AngleOffset = camera->GetTransform().Rotation();
    } else {
        // Requested while the previous target is still set: its first step, run at once, heads for
        // that target and every later one for Lookat; with no target yet nothing starts.
        camera->UpdateWalkingCam(hl::Vec3(0.0f), hl::Quaternion::Identity(), false);
    }
    camera->camTarget = Lookat;
    camera->canFollow = WalingCamEnable;
}

void CameraAdapter::OnTriggerExit(hl::Collider& other) {
    if (!ResetOnExit || !other.GetGameObject().CompareTag(kPlayerTag) || !WalingCamEnable || !setOnCollision) return;
    // Only a walker that walked out counts: a collider switched off inside the volume (the fall's
    // hand-over to the ragdoll, the scene's teardown at the end of a run) leaves it too.
    const hl::BoxCollider* volume = boxCollider;
    if (!other.IsActiveAndEnabled() || volume == nullptr || !volume->IsActiveAndEnabled()) return;
    CameraControll* camera = CameraControll::Instance;
    // A zone fired since then holds the camera now: the last zone to fire wins.
    if (camera == nullptr || camera->camTarget.Get() != Lookat.Get()) return;
    hl::Trace::Event("trigger").Str("obj", GetGameObject().name).Str("tag", kPlayerTag).Str("phase", "exit");
    camera->canFollow = false;
    camera->RestToOrignal();
}

void CameraAdapter::Snap() {
    CameraControll* camera = CameraControll::Instance;
    if (camera == nullptr) return;
    camera->GetTransform().SetPosition(GetTransform().Position());
    camera->GetTransform().SetRotation(GetTransform().Rotation());
}

void CameraAdapter::OnDrawGizmos() {
    if (!setOnCollision) return;
    const hl::BoxCollider* box = boxCollider;
    if (box == nullptr) return;
    // The zone's rotation and scale are left out: the box shows the volume's authored size.
    hl::Gizmos::color = kVolumeColor;
    hl::Gizmos::DrawCube(GetTransform().Position() + box->Center(), box->Size());
    hl::Gizmos::color = hl::Color::kWhite;
}

const hl::Operation* CameraAdapter::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&CameraAdapter::dely>("dely")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
