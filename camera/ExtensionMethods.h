#pragma once

#include "platform/math/Math.h"

namespace hl {
class Camera;
class Transform;
}  // namespace hl

// Camera helpers used by the framing components.
class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    // Widens or narrows the camera's vertical field of view by twice the horizontal angle by which
    // the target lies outside (or inside) the side edge of the view on its side, then keeps it within
    // [minFov, maxFov] degrees. Repeating the call measures again with the new field of view.
    static void SetDynamicFov(hl::Camera* cam, hl::Transform* targetObject, float minFov, float maxFov) noexcept;

private:
    // The viewport point at mid-height on the target's side edge: (1, 0.5) when the target lies to
    // the right of the camera's horizontal forward or straight ahead, else (0, 0.5). targetDir is
    // the flat direction to the target (y zeroed, not normalised).
    [[nodiscard]] static hl::Vec2 GetViewRect(const hl::Camera& cam, const hl::Transform& targetObject, hl::Vec3& targetDir) noexcept;
};
