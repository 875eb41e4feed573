#pragma once

#include "platform/math/Color.h"

namespace hl {

// How a mesh is shaded. A plain value: each renderer holds its own copy, so changing one renderer's
// material never changes another's.
//
// Shading, as the renderer computes it (n: the unit normal, flipped toward the viewer on the back
// face of a double-sided material; each light i travelling along unit direction l_i):
//     lit:   rgb = color.rgb * vertexColor.rgb * (ambient + sum_i light_i.rgb * intensity_i * max(0, dot(n, -l_i)))
//            + emission.rgb
//     unlit: rgb = color.rgb * vertexColor.rgb + emission.rgb
// then, with receiveFog and fog on, rgb = mix(fogColor, rgb, RenderSettings::FogFactor(depth)).
// vertexColor is the mesh's per-vertex colour, or white when the mesh has none. The desktop
// renderer lights each vertex and blends the colours across a triangle (exact for flat-shaded
// faces, whose vertices share the face's normal); fog it computes per pixel.
struct Material {
    Color color = Color::kWhite;     // base colour; its alpha is the opacity of a transparent material
    Color emission = Color::kBlack;  // added after lighting; black for none (alpha unused)
    bool lit = true;                 // false: flat colour, lights and ambient ignored
    bool transparent = false;        // blended by alpha, drawn after opaque meshes, far to near, no depth write
    bool doubleSided = false;        // both faces drawn (no back-face culling)
    bool receiveFog = true;

    [[nodiscard]] static constexpr Material Lit(const Color& c) noexcept { return Material{c}; }
    [[nodiscard]] static constexpr Material Unlit(const Color& c) noexcept {
        Material m{c};
        m.lit = false;
        return m;
    }
    [[nodiscard]] static constexpr Material Transparent(const Color& c, bool isLit = true) noexcept {
        Material m{c};
        m.lit = isLit;
        m.transparent = true;
        return m;
    }
    // Opacity the renderer blends with: the colour's alpha when transparent, else 1.
    [[nodiscard]] constexpr float Alpha() const noexcept { return transparent ? color.a : 1.0f; }

    friend constexpr bool operator==(const Material&, const Material&) noexcept = default;
};

}  // namespace hl
