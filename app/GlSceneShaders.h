#pragma once

#include <string>

namespace app {

// The GLSL 3.30 core sources of GlSceneRenderer's three programs. Each program's uniform and
// attribute names are the ones GlSceneRenderer looks up; the mesh and particle fragment shaders
// share one fog function, which follows RenderSettings::FogFactor.
class GlSceneShaders {
public:
    struct Sources {
        std::string vertex;
        std::string fragment;
    };

    GlSceneShaders() = delete;

    // Lit or unlit meshes: up to four directional lights (GlSceneRenderer::kMaxLights), ambient,
    // emission, fog.
    [[nodiscard]] static Sources Mesh();
    // The sky behind a camera: one colour or a gradient by view direction, over a full-screen triangle.
    [[nodiscard]] static Sources Sky();
    // Camera-facing particle quads with vertex colours and fog.
    [[nodiscard]] static Sources Particle();
};

}  // namespace app
