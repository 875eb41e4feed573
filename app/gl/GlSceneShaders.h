#pragma once

#include <limits>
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
    // How far fog applied at the vertices may stray from the curve at each pixel, as a share of
    // the distance between the surface's colour and the fog's: about a level of 8-bit colour
    // where a surface and its fog differ by half the range, two where they differ wholly.
    static constexpr float kVertexFogError = 2.0f / 255.0f;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    struct Sources {
        std::string vertex;
        std::string fragment;
    };

    GlSceneShaders() = delete;

    // Lit or unlit meshes: up to four directional lights (GlSceneRenderer::kMaxLights), ambient and
    // emission per vertex. `doubleSided` lights back faces with the normal reversed. Fog is
    // applied at the vertices with `fogPerVertex` (triangles no longer than
    // LongestEdgeForVertexFog), else at each pixel.
    [[nodiscard]] static Sources Mesh(int fogMode, bool doubleSided, bool fogPerVertex);
    // The sky behind a camera: one colour or a gradient by view direction, over a full-screen
    // triangle at the far plane.
    [[nodiscard]] static Sources Sky();
    // Camera-facing particle quads with vertex colours, fogged at their corners (they are small).
    [[nodiscard]] static Sources Particle(int fogMode);
    // The longest triangle edge, in world units, over which the fog `fogMode` with the fog line's
    // `slope` (hl::ViewList::FogLine) may be applied at the vertices and stay within
    // kVertexFogError of its curve everywhere on the triangle; kUnlimited without fog.
    [[nodiscard]] static float LongestEdgeForVertexFog(int fogMode, float slope) noexcept;
};

}  // namespace app
