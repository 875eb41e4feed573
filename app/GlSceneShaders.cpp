/*
 * Holds GLSL text and hands it out as pairs of vertex and fragment source. The mesh and particle
 * fragment shaders are joined from a head, the shared fog function and a body. That order matters:
 * the version directive must lead the source, and GLSL needs FogFactor declared before main calls
 * it. The sky takes no fog.
 */
#include "app/GlSceneShaders.h"

namespace app {

namespace {

// The fog factor of RenderSettings::FogFactor, per fragment. Mode 0 is "no fog".
constexpr const char* kFogGlsl = R"(
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // density, start, end
float FogFactor(float depth) {
    float d = max(depth, 0.0);
    if (uFogMode == 1) {
        float start = uFogParams.y, end = uFogParams.z;
        if (end <= start) return d < end ? 1.0 : 0.0;
        return clamp((end - d) / (end - start), 0.0, 1.0);
    }
    if (uFogMode == 2) return clamp(exp(-uFogParams.x * d), 0.0, 1.0);
    if (uFogMode == 3) {
        float x = uFogParams.x * d;
        return clamp(exp(-x * x), 0.0, 1.0);
    }
    return 1.0;
}
)";

// Depth is taken before projection, so fog grows with distance along the view axis. Normals leave
// here unnormalised, since interpolation would change their length anyway; the fragment shader
// normalises them.
constexpr const char* kMeshVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 view = uView * (uModel * vec4(aPosition, 1.0));
    vDepth = view.z;  // camera space is left-handed: depth is +z
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uProjection * view;
}
)";

// The light arrays have 4 entries and the loop in the body runs to uLightCount, so the count set
// must stay within 0 to 4.
constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vDepth;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uAlpha;
uniform int uFlipNormals;  // double-sided: light the back face with the normal turned to the viewer
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightRadiance[4];
out vec4 fragColor;
)";

// uLightDir points the way the light travels, hence the minus: a normal of (0, 1, 0) under a light
// going (0, -1, 0) gives 1, and a light from below gives -1, cut to 0. A fog factor of 1 leaves
// the colour untouched. Output alpha is uAlpha alone.
constexpr const char* kMeshFragmentBody = R"(
void main() {
    vec3 base = uColor.rgb * vColor.rgb;
    vec3 rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (uFlipNormals != 0 && !gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) light += uLightRadiance[i] * max(0.0, dot(n, -uLightDir[i]));
        rgb = base * light + uEmission;
    } else {
        rgb = base + uEmission;
    }
    fragColor = vec4(mix(uFogColor, rgb, FogFactor(vDepth)), uAlpha);
}
)";

// A triangle covering the screen; each pixel finds its view direction from the inverse matrices.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Subtracting the unprojected near point from the far one cancels the camera position and leaves
// the view direction. A direction.y of 0.5 mixes both colours equally; anything below the horizon
// gets plain uHorizon.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uGradient;
out vec4 fragColor;
void main() {
    if (uGradient == 0) { fragColor = vec4(uTop, 1.0); return; }
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    fragColor = vec4(mix(uHorizon, uTop, clamp(direction.y, 0.0, 1.0)), 1.0);
}
)";

// There is no model matrix: positions must arrive in world space, with the quads already turned to
// the camera.
constexpr const char* kParticleVertex = R"(#version 330 core
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    vDepth = view.z;
    vColor = aColor;
    gl_Position = uProjection * view;
}
)";

constexpr const char* kParticleFragmentHead = R"(#version 330 core
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
)";

// Fog changes only the colour; alpha passes through, so a transparent particle stays as
// transparent in thick fog.
constexpr const char* kParticleFragmentBody = R"(
void main() { fragColor = vec4(mix(uFogColor, vColor.rgb, FogFactor(vDepth)), vColor.a); }
)";

}  // namespace

GlSceneShaders::Sources GlSceneShaders::Mesh() {
    return {kMeshVertex, std::string(kMeshFragmentHead) + kFogGlsl + kMeshFragmentBody};
}

GlSceneShaders::Sources GlSceneShaders::Sky() { return {kSkyVertex, kSkyFragment}; }

GlSceneShaders::Sources GlSceneShaders::Particle() {
    return {kParticleVertex, std::string(kParticleFragmentHead) + kFogGlsl + kParticleFragmentBody};
}

}  // namespace app
