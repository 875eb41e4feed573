#include "camera/ExclusiveCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void ExclusiveCamera::OnEnable() {
    const hl::Camera* own = GetComponent<hl::Camera>();
    // NOTE: the live list changes as cameras are switched off, so the others are gathered first.
    silenced_.clear();
    for (hl::Camera* camera : hl::Camera::AllCameras()) {
        if (camera != own) silenced_.emplace_back(camera);
    }
    for (const hl::Ref<hl::Camera>& camera : silenced_) {
        if (hl::Camera* other = camera) other->SetEnabled(false);
    }
}

void ExclusiveCamera::OnDisable() {
    for (const hl::Ref<hl::Camera>& camera : silenced_) {
        if (hl::Camera* other = camera) other->SetEnabled(true);
    }
    silenced_.clear();
}
