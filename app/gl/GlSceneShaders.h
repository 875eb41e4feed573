#pragma once

#include <string>

namespace app {

// The GLSL sources of GlSceneRenderer's programs, after the #version line and the precisions
// that GlProgram puts first for the host's flavour (GLSL 3.30 core or GLSL ES 3.00). Each program's uniform and attribute
// names are the ones GlSceneRenderer looks up. Fog comes in variants by mode (0 none, 1 linear,
// 2 exponential, 3 exponential squared), compiled apart so that no pixel pays for a mode it does
// not use; together they follow RenderSettings::FogFactor.
class GlSceneShaders {
public:
    static constexpr int kFogModes = 4;

    struct Sources {
        std::string vertex;
        std::string fragment;
    };

    GlSceneShaders() = delete;

    // Lit or unlit meshes: up to four directional lights (GlSceneRenderer::kMaxLights), ambient and
    // emission per vertex, fog per pixel. `doubleSided` lights back faces with the normal reversed.
    [[nodiscard]] static Sources Mesh(int fogMode, bool doubleSided);
    // The sky behind a camera: one colour or a gradient by view direction, over a full-screen
    // triangle at the far plane.
    [[nodiscard]] static Sources Sky();
    // Camera-facing particle quads with vertex colours and fog.
    [[nodiscard]] static Sources Particle(int fogMode);
};

}  // namespace app
