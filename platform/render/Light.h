#pragma once

#include <span>

#include "platform/math/Color.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace hl {

// A directional light, like the sun: parallel rays travelling along its transform's forward (+z).
// Ambient light is scene-wide and lives in RenderSettings.
class Light final : public Component {
public:
    Color color = Color::kWhite;
    float intensity = 1.0f;  // multiplies color; 0 is off

    // Unit direction the light travels in world space (surfaces facing -Direction() are lit fully).
    [[nodiscard]] Vec3 Direction() const noexcept;
    // color * intensity, the value a shader multiplies by the diffuse term.
    [[nodiscard]] Color Radiance() const noexcept { return (color * intensity).WithAlpha(1.0f); }

    // Every enabled light of active objects, in the order they were enabled.
    [[nodiscard]] static std::span<Light* const> All() noexcept;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace hl
