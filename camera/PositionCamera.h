#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"

namespace hl {
class Camera;
}

// Which fit PositionCamera performs.
enum class ProjectionType : std::int32_t { Perspective = 0, Ortho = 1, Fov = 2 };

// Fits a world width across the screen whatever its shape, once, when woken:
//   Perspective: moves this object (a perspective camera) back from its parent until DesireWidth
//                spans the screen's width at the parent;
//   Ortho:       sets the main camera's orthographic size so DesireWidth spans the width;
//   Fov:         one second after waking, turns DesireWidth, a horizontal field of view in degrees,
//                into this camera's vertical one.
class PositionCamera : public hl::Component {
public:
    float DesireWidth = 9.0f;          // world units (Perspective, Ortho) or degrees (Fov)
    hl::Vec3 NewPosition{0.0f};        // the world position of the last Perspective fit
    ProjectionType Projection = ProjectionType::Perspective;

    // Looks up the camera and performs the fit; also callable by name ("Awake") to fit again.
    void Awake() override;
    // The Fov fit.
    void fov();

    // The Ortho size: half the visible height that goes with DesireWidth across a screen of this
    // shape, DesireWidth * height / (2 * width).
    [[nodiscard]] static float OrthographicSizeFor(float width, int screenWidth, int screenHeight) noexcept;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void Perspective();
    void Aurtho();

    hl::Ref<hl::Camera> cam;  // the camera on this object
};
