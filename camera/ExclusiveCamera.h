#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {
class Camera;
}

// Makes the camera on its object the only one that draws while it is enabled: every other enabled
// camera is switched off when it is enabled and switched back on when it is disabled. A level that
// brings its own camera rig puts one on that camera, so the scene's other rig does not draw behind it.
class ExclusiveCamera : public hl::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<hl::Ref<hl::Camera>> silenced_;
};
