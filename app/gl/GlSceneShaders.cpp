#include "app/gl/GlSceneShaders.h"

namespace app {

namespace {

// Fog is split where it costs least: the vertex shader turns the camera-space depth into a fog
// coordinate that is linear in depth (uFogLine: offset and slope, set by GlSceneRenderer for the
// mode), so it interpolates exactly; the fragment shader applies the mode's curve to it, once.
//   FOG_MODE 1, linear:              factor = clamp(coordinate, 0, 1)
//   FOG_MODE 2, exponential:         factor = exp2(-coordinate)
//   FOG_MODE 3, exponential squared: factor = exp2(-coordinate * coordinate)
// Every visible fragment lies beyond the near plane, so its depth is positive and no clamp to zero
// is needed before the curve.
constexpr const char* kFogVertexGlsl = R"(
uniform vec2 uFogLine;  // the fog coordinate is uFogLine.x + uFogLine.y * depth
out float vFog;
void SetFog(float depth) { vFog = uFogLine.x + uFogLine.y * depth; }
)";

constexpr const char* kFogFragmentGlsl = R"(
uniform vec3 uFogColor;
in float vFog;
vec3 ApplyFog(vec3 rgb) {
#if FOG_MODE == 1
    return mix(uFogColor, rgb, clamp(vFog, 0.0, 1.0));
#elif FOG_MODE == 2
    return mix(uFogColor, rgb, clamp(exp2(-vFog), 0.0, 1.0));
#else
    return mix(uFogColor, rgb, clamp(exp2(-vFog * vFog), 0.0, 1.0));
#endif
}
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
#if FOG_MODE != 0
    SetFog(view.z);  // camera space is left-handed: depth is +z
#endif
    vec3 base = uColor.rgb * aColor.rgb;
    if (uLit != 0) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        vColor = Shade(base, n);
#if DOUBLE_SIDED
        vBackColor = Shade(base, -n);
#endif
    } else {
        vColor = base + uEmission;
#if DOUBLE_SIDED
        vBackColor = vColor;
#endif
    }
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
#if FOG_MODE != 0
    rgb = ApplyFog(rgb);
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
#if FOG_MODE != 0
    SetFog(view.z);
#endif
    vColor = aColor;
    gl_Position = uProjection * view;
}
)";

constexpr const char* kParticleFragmentBody = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
#if FOG_MODE != 0
    fragColor = vec4(ApplyFog(vColor.rgb), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

std::string Header(int fogMode, bool doubleSided) {
    return "#define FOG_MODE " + std::to_string(fogMode) + "\n#define DOUBLE_SIDED " +
           (doubleSided ? "1" : "0") + "\n";
}

}  // namespace

GlSceneShaders::Sources GlSceneShaders::Mesh(int fogMode, bool doubleSided) {
    const std::string head = Header(fogMode, doubleSided);
    const char* fogVertex = fogMode != 0 ? kFogVertexGlsl : "";
    const char* fogFragment = fogMode != 0 ? kFogFragmentGlsl : "";
    return {head + fogVertex + kMeshVertexBody, head + fogFragment + kMeshFragmentBody};
}

GlSceneShaders::Sources GlSceneShaders::Sky() { return {kSkyVertex, kSkyFragment}; }

GlSceneShaders::Sources GlSceneShaders::Particle(int fogMode) {
    const std::string head = Header(fogMode, false);
    const char* fogVertex = fogMode != 0 ? kFogVertexGlsl : "";
    const char* fogFragment = fogMode != 0 ? kFogFragmentGlsl : "";
    return {head + fogVertex + kParticleVertexBody, head + fogFragment + kParticleFragmentBody};
}

}  // namespace app
