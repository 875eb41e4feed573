/*
 * Takes the camera over from the follow rig and glides it to an offset from this object. The rig
 * is disabled first, because both would otherwise write the same transform.
 */
#include "zipline/FinishView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "zipline/FollowPlayer.h"

void FinishView::OnEnable() {
    if (FollowPlayer* follow = rig) {
        follow->SetEnabled(false);
        StartCoroutine(Glide());
    }
}

hl::Routine FinishView::Glide() {
    const hl::Ref<FollowPlayer> follow = rig;
    if (!follow) co_return;
    hl::Transform& camera = follow->GetTransform();
    const hl::Vec3 fromPosition = camera.Position();
    const hl::Quat fromRotation = camera.Rotation();
    float t = 0.0f;
    // Eased in and out, then held on the rider for as long as the view is shown.
    for (;;) {
        // The rig may be destroyed between frames, and `camera` refers to its transform, so this
        // comes before any use.
        if (!follow) co_return;
        t = seconds > 0.0f ? t + hl::Time::DeltaTime() / seconds : 1.0f;
        const float s = hl::Mathf::SmoothStep(0.0f, 1.0f, t);
        const hl::Vec3 rider = GetTransform().Position();
        const hl::Vec3 goal = rider + offset;
        const hl::Vec3 position = hl::Mathf::Lerp(fromPosition, goal, s);
        // The rider's position cancels out, leaving the fixed direction lookAt - offset.
        const hl::Quat facing = hl::Quaternion::LookRotation(rider + lookAt - goal);
        camera.SetPositionAndRotation(position, hl::Quaternion::Slerp(fromRotation, facing, s));
        co_await hl::NextFrame{};
    }
}
