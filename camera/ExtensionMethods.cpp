/*
 * Turns the horizontal angle between a target and the view's side edge into a change of field of
 * view. SetDynamicFov gets the edge point and the flat target direction from GetViewRect, then
 * casts a ray through that point to measure the gap.
 */
#include "camera/ExtensionMethods.h"

#include "platform/render/Camera.h"
#include "platform/core/Transform.h"

using hl::Mathf;
using hl::Vec3;

namespace {
const Vec3 kUp(0.0f, 1.0f, 0.0f);
}  // namespace

hl::Vec2 ExtensionMethods::GetViewRect(const hl::Camera& cam, const hl::Transform& targetObject, Vec3& targetDir) noexcept {
    targetDir = targetObject.Position() - cam.GetTransform().Position();
    targetDir.y = 0.0f;
    const Vec3 forward = cam.GetTransform().Forward();
    const float side = Mathf::SignedAngle(Vec3(forward.x, 0.0f, forward.z), targetDir, kUp);
    return side >= 0.0f ? hl::Vec2(1.0f, 0.5f) : hl::Vec2(0.0f, 0.5f);
}

void ExtensionMethods::SetDynamicFov(hl::Camera* cam, hl::Transform* targetObject, float minFov, float maxFov) noexcept {
    if (cam == nullptr || targetObject == nullptr) return;
    Vec3 targetDir(0.0f);
    const hl::Vec2 edgePoint = GetViewRect(*cam, *targetObject, targetDir);
    Vec3 edge = cam->ViewportPointToRay(Vec3(edgePoint, 0.0f)).direction;
    edge.y = 0.0f;
    edge = Mathf::Normalize(edge);
    // Positive: the target lies outside the view by that many degrees.
    const float outside = edgePoint.x != 0.0f ? Mathf::SignedAngle(edge, targetDir, kUp) : Mathf::SignedAngle(targetDir, edge, kUp);
    // A target 5 degrees outside turns 60 into 70. One 10 degrees inside turns 60 into 40, which a
    // minFov of 45 then raises to 45.
    cam->fieldOfView += 2.0f * outside;
    if (cam->fieldOfView < minFov) {
        cam->fieldOfView = minFov;
    } else if (cam->fieldOfView > maxFov) {
        cam->fieldOfView = maxFov;
    }
}
