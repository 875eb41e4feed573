#pragma once

#include "platform/core/Component.h"

namespace hl {

// A depth-of-field post effect for the camera on the same object: what lies near the focus
// distance stays sharp and the picture blurs with the distance from it, up to maxBlur. The front-end
// applies it after the camera has drawn the scene, while the component is enabled; a camera without
// one, or with a disabled one (how scenes add it), costs nothing.
class DepthOfField final : public Component {
public:
    float focusDistance = 10.0f;  // scene units from the camera along its view
    float focusRange = 3.0f;      // depth around the focus, scene units, over which the blur grows to its full size
    float maxBlur = 6.0f;         // blur radius in pixels at a 960-pixel-high screen

    // 0 in focus .. 1 fully blurred, for a point at `depth` scene units in front of the camera.
    [[nodiscard]] float BlurAt(float depth) const noexcept;
};

}  // namespace hl
