#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {
class Camera;
class Transform;
}  // namespace hl

// On its first frame, widens or narrows a camera's field of view until an object sits on the side
// edge of the view (between 45 and 120 degrees), measuring five times over.
class SetCamFov : public hl::Component {
public:
    static constexpr float kMinFov = 45.0f;
    static constexpr float kMaxFov = 120.0f;
    static constexpr int kPasses = 5;

    hl::Ref<hl::Camera> playerCam;
    hl::Ref<hl::Transform> targetObj;

    // The fit; also callable by name ("Start") to fit again.
    void Start() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
