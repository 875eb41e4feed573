#include "app/gl/GlSceneShaders.h"

#include <cmath>

namespace app {

namespace {

// Fog works on a fog coordinate that is linear in the camera-space depth (uFogLine: offset and
// slope, set by GlSceneRenderer for the mode), so it interpolates exactly; the mode's curve turns it
// into the share of the surface's own colour that is left:
//   FOG_MODE 1, linear:              factor = clamp(coordinate, 0, 1)
//   FOG_MODE 2, exponential:         factor = exp2(-coordinate), at most 1
//   FOG_MODE 3, exponential squared: factor = exp2(-coordinate * coordinate)
// Every visible fragment lies beyond the near plane, so its depth is positive and no clamp to zero
// is needed before the curve (nor after it: exp2 is never negative).
//
// Where it is applied decides what a pixel costs. With FOG_PER_VERTEX the vertex shader fogs the
// colour and the fragment shader only passes it on: used for meshes whose triangles are short
// enough for the factor to interpolate within a level of the curve (GlSceneShaders::
// LongestEdgeForVertexFog). Large triangles (the mountains, the valley's cells) take the coordinate
// to each pixel instead, and with the colour sent less the fog's, the pixel is one multiply-add.
constexpr const char* kFogGlsl = R"(
uniform vec3 uFogColor;
float FogFactor(float coordinate) {
#if FOG_MODE == 1
    return clamp(coordinate, 0.0, 1.0);
#elif FOG_MODE == 2
    return min(exp2(-coordinate), 1.0);
#else
    return exp2(-coordinate * coordinate);
#endif
}
)";

constexpr const char* kFogVertexGlsl = R"(
uniform vec2 uFogLine;  // the fog coordinate is uFogLine.x + uFogLine.y * depth
#if !FOG_PER_VERTEX
out float vFog;
#endif
float FogCoordinate(float depth) { return uFogLine.x + uFogLine.y * depth; }
)";

constexpr const char* kFogFragmentGlsl = R"(
#if !FOG_PER_VERTEX
in float vFog;
#endif
)";

// Lighting per vertex: the world's meshes are flat-shaded (one normal per face), where this is
// exact, and the fragment shader is left with a colour to interpolate. A double-sided material
// carries a second colour lit with the normal reversed, for its back faces.
constexpr const char* kMeshVertexBody = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightRadiance[4];
out vec3 vColor;
#if DOUBLE_SIDED
out vec3 vBackColor;
#endif
vec3 Shade(vec3 base, vec3 n) {
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) light += uLightRadiance[i] * max(0.0, dot(n, -uLightDir[i]));
    return base * light + uEmission;
}
void main() {
    vec4 view = uView * (uModel * vec4(aPosition, 1.0));
    vec3 base = uColor.rgb * aColor.rgb;
    vec3 front = base + uEmission;
    vec3 back = front;
    if (uLit != 0) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        front = Shade(base, n);
#if DOUBLE_SIDED
        back = Shade(base, -n);
#endif
    }
#if FOG_MODE != 0
    float fog = FogCoordinate(view.z);  // camera space is left-handed: depth is +z
#if FOG_PER_VERTEX
    float share = FogFactor(fog);
    front = mix(uFogColor, front, share);
    back = mix(uFogColor, back, share);
#else
    vFog = fog;
    front -= uFogColor;
    back -= uFogColor;
#endif
#endif
    vColor = front;
#if DOUBLE_SIDED
    vBackColor = back;
#endif
    gl_Position = uProjection * view;
}
)";

constexpr const char* kMeshFragmentBody = R"(
in vec3 vColor;
#if DOUBLE_SIDED
in vec3 vBackColor;
#endif
uniform float uAlpha;
out vec4 fragColor;
void main() {
#if DOUBLE_SIDED
    vec3 rgb = gl_FrontFacing ? vColor : vBackColor;
#else
    vec3 rgb = vColor;
#endif
#if FOG_MODE != 0 && !FOG_PER_VERTEX
    rgb = uFogColor + rgb * FogFactor(vFog);
#endif
    fragColor = vec4(rgb, uAlpha);
}
)";

// A triangle covering the screen at the far plane, drawn after the opaque meshes so that only the
// pixels they left uncovered pass the depth test. The view direction through each corner is linear
// across the screen, so the vertices carry it and each pixel only normalises its height.
constexpr const char* kSkyVertex = R"(uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uGradient;
out vec4 fragColor;
void main() {
    float up = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    float t = uGradient != 0 ? clamp(up, 0.0, 1.0) : 1.0;
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

constexpr const char* kParticleVertexBody = R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    vColor = aColor;
#if FOG_MODE != 0
    vColor.rgb = mix(uFogColor, aColor.rgb, FogFactor(FogCoordinate(view.z)));
#endif
    gl_Position = uProjection * view;
}
)";

constexpr const char* kParticleFragmentBody = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

std::string Header(int fogMode, bool doubleSided, bool fogPerVertex) {
    return "#define FOG_MODE " + std::to_string(fogMode) + "\n#define DOUBLE_SIDED " + (doubleSided ? "1" : "0") +
           "\n#define FOG_PER_VERTEX " + (fogPerVertex ? "1" : "0") + "\n";
}

GlSceneShaders::Sources WithFog(int fogMode, bool doubleSided, bool fogPerVertex, const char* vertexBody,
                                const char* fragmentBody) {
    const std::string head = Header(fogMode, doubleSided, fogPerVertex);
    if (fogMode == 0) return {head + vertexBody, head + fragmentBody};
    return {head + kFogGlsl + kFogVertexGlsl + vertexBody, head + kFogGlsl + kFogFragmentGlsl + fragmentBody};
}

}  // namespace

GlSceneShaders::Sources GlSceneShaders::Mesh(int fogMode, bool doubleSided, bool fogPerVertex) {
    return WithFog(fogMode, doubleSided, fogPerVertex, kMeshVertexBody, kMeshFragmentBody);
}

GlSceneShaders::Sources GlSceneShaders::Sky() { return {kSkyVertex, kSkyFragment}; }

GlSceneShaders::Sources GlSceneShaders::Particle(int fogMode) {
    return WithFog(fogMode, false, true, kParticleVertexBody, kParticleFragmentBody);
}

float GlSceneShaders::LongestEdgeForVertexFog(int fogMode, float slope) noexcept {
    // Fog interpolated over a triangle from its corners differs from the curve at the pixel's own
    // depth by at most (largest |factor''| along the depth) x (depth span)^2 / 8, and the depth
    // span is at most the longest edge. For the linear mode, whose factor bends only where it is
    // clamped, the bound is |slope| x span / 4.
    constexpr float kLn2 = 0.693147181f;
    const float s = std::fabs(slope);
    switch (fogMode) {
        case 1: return s > 0.0f ? 4.0f * kVertexFogError / s : kUnlimited;
        case 2: return s > 0.0f ? std::sqrt(8.0f * kVertexFogError / (s * s * kLn2 * kLn2)) : kUnlimited;
        case 3: return s > 0.0f ? std::sqrt(8.0f * kVertexFogError / (s * s * 2.0f * kLn2)) : kUnlimited;
        default: return kUnlimited;
    }
}

}  // namespace app
