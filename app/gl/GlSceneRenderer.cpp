#include "app/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/gl/GlApi.h"
#include "app/gl/GlSceneShaders.h"
#include "platform/core/GameObject.h"
#include "platform/render/DepthOfField.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/core/Transform.h"

namespace app {

namespace {

constexpr std::uint64_t kSweepEveryFrames = 120;  // how often copies of freed meshes are let go

int FogModeNumber(hl::FogMode mode) noexcept {
    switch (mode) {
        case hl::FogMode::Linear: return 1;
        case hl::FogMode::Exponential: return 2;
        case hl::FogMode::ExponentialSquared: return 3;
    }
    return 0;  // a mode outside the three draws no fog
}

constexpr float kLog2E = 1.44269504f;
constexpr float kFogWallSlope = 1e6f;    // a linear fog that ends before it starts is a wall at its end
constexpr float kFogSlopeLimit = 1e18f;  // keeps an infinite density finite through interpolation

void Uniform(int location, const hl::Color& c) noexcept {
    const float rgb[3] = {c.r, c.g, c.b};
    gl::Uniform3fv(location, 1, rgb);
}

void Uniform(int location, const hl::Mat4& m) noexcept { gl::UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }

// The six planes of a view-projection matrix's clip volume (-w <= x, y, z <= w), inward, each
// scaled so that its normal has unit length.
struct ViewVolume {
    hl::Vec4 planes[6];

    explicit ViewVolume(const hl::Mat4& viewProjection) noexcept {
        const hl::Mat4 t = glm::transpose(viewProjection);  // rows of the matrix as columns
        for (int axis = 0; axis < 3; ++axis) {
            planes[axis * 2] = t[3] + t[axis];
            planes[axis * 2 + 1] = t[3] - t[axis];
        }
        for (hl::Vec4& p : planes) {
            const float length = glm::length(hl::Vec3(p));
            if (length > 0.0f) p /= length;
        }
    }
    // False only when the sphere lies wholly outside one of the planes.
    [[nodiscard]] bool MayHold(const hl::Vec3& centre, float radius) const noexcept {
        for (const hl::Vec4& p : planes) {
            if (glm::dot(hl::Vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }
};

// The largest stretch a transform gives any direction: enough to grow a bounding sphere by.
float LargestScale(const hl::Mat4& m) noexcept {
    return std::sqrt(std::max({glm::dot(hl::Vec3(m[0]), hl::Vec3(m[0])), glm::dot(hl::Vec3(m[1]), hl::Vec3(m[1])),
                               glm::dot(hl::Vec3(m[2]), hl::Vec3(m[2]))}));
}

}  // namespace

GlSceneRenderer::~GlSceneRenderer() {
    if (gl::DeleteVertexArrays == nullptr) return;
    if (emptyVao_ != 0) gl::DeleteVertexArrays(1, &emptyVao_);
    if (particleVao_ != 0) gl::DeleteVertexArrays(1, &particleVao_);
    if (particleVbo_ != 0) gl::DeleteBuffers(1, &particleVbo_);
    if (particleIbo_ != 0) gl::DeleteBuffers(1, &particleIbo_);
}

std::string GlSceneRenderer::Init() {
    for (int fog = 0; fog < GlSceneShaders::kFogModes; ++fog) {
        for (int sides = 0; sides < 2; ++sides) {
            const GlSceneShaders::Sources mesh = GlSceneShaders::Mesh(fog, sides == 1);
            MeshProgram& target = meshPrograms_[fog][sides];
            if (std::string e = target.program.Build("mesh", mesh.vertex.c_str(), mesh.fragment.c_str(),
                                                     {{kAttribPosition, "aPosition"}, {kAttribNormal, "aNormal"}, {kAttribColor, "aColor"}});
                !e.empty()) {
                return e;
            }
            const GlProgram& m = target.program;
            target.u = {m.Uniform("uModel"),        m.Uniform("uView"),       m.Uniform("uProjection"),
                        m.Uniform("uNormalMatrix"), m.Uniform("uColor"),      m.Uniform("uEmission"),
                        m.Uniform("uLit"),          m.Uniform("uAlpha"),      m.Uniform("uAmbient"),
                        m.Uniform("uLightCount"),   m.Uniform("uLightDir"),   m.Uniform("uLightRadiance"),
                        m.Uniform("uFogColor"),     m.Uniform("uFogLine")};
        }
        const GlSceneShaders::Sources particle = GlSceneShaders::Particle(fog);
        ParticleProgram& target = particlePrograms_[fog];
        if (std::string e = target.program.Build("particle", particle.vertex.c_str(), particle.fragment.c_str(),
                                                 {{kAttribPosition, "aPosition"}, {kAttribColor, "aColor"}});
            !e.empty()) {
            return e;
        }
        const GlProgram& p = target.program;
        target.view = p.Uniform("uView");
        target.projection = p.Uniform("uProjection");
        target.fogColor = p.Uniform("uFogColor");
        target.fogLine = p.Uniform("uFogLine");
    }
    const GlSceneShaders::Sources sky = GlSceneShaders::Sky();
    if (std::string e = skyProgram_.Build("sky", sky.vertex.c_str(), sky.fragment.c_str(), {}); !e.empty()) return e;
    sky_ = {skyProgram_.Uniform("uInverseViewProjection"), skyProgram_.Uniform("uTop"), skyProgram_.Uniform("uHorizon"),
            skyProgram_.Uniform("uGradient")};

    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenVertexArrays(1, &particleVao_);
    gl::GenBuffers(1, &particleVbo_);
    gl::GenBuffers(1, &particleIbo_);
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    gl::EnableVertexAttribArray(kAttribPosition);
    gl::VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(kAttribColor);
    gl::VertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(3 * sizeof(float))));
    gl::BindVertexArray(0);

    opaque_.reserve(256);
    opaqueDraws_.reserve(256);
    motion_.reserve(512);
    transparent_.reserve(64);
    cameras_.reserve(8);
    if (std::string error = depthOfField_.Init(); !error.empty()) return error;
    return {};
}

GlSceneRenderer::FogSetup GlSceneRenderer::CurrentFog() noexcept {
    using hl::RenderSettings;
    if (!RenderSettings::Fog()) return {};
    FogSetup fog;
    fog.mode = FogModeNumber(RenderSettings::GetFogMode());
    const float density = RenderSettings::FogDensity();
    switch (fog.mode) {
        case 1: {
            const float start = RenderSettings::FogStartDistance(), end = RenderSettings::FogEndDistance();
            const float scale = end > start ? 1.0f / (end - start) : kFogWallSlope;
            fog.offset = end * scale;
            fog.slope = -scale;
            break;
        }
        case 2: fog.slope = density * kLog2E; break;                 // exp(-density d) = exp2(-slope d)
        case 3: fog.slope = density * std::sqrt(kLog2E); break;      // exp(-(density d)^2) = exp2(-(slope d)^2)
        default: return {};
    }
    // NOTE: a NaN setting would blacken the scene; like RenderSettings::FogFactor, it means no fog.
    if (std::isnan(fog.offset) || std::isnan(fog.slope)) return {};
    fog.offset = std::clamp(fog.offset, -kFogSlopeLimit, kFogSlopeLimit);
    fog.slope = std::clamp(fog.slope, -kFogSlopeLimit, kFogSlopeLimit);
    return fog;
}

void GlSceneRenderer::SetFogUniforms(int colorLocation, int lineLocation) const {
    if (colorLocation >= 0) Uniform(colorLocation, hl::RenderSettings::FogColor());
    if (lineLocation >= 0) gl::Uniform2f(lineLocation, fog_.offset, fog_.slope);
}

void GlSceneRenderer::Render(int width, int height, std::uint64_t frame, float pixelScale) {
    drawCalls_ = 0;
    fog_ = CurrentFog();
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, width, height);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    // Parts of the screen no camera covers stay black rather than showing an older frame.
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    cameras_.assign(hl::Camera::AllCameras().begin(), hl::Camera::AllCameras().end());
    // Stable: cameras of equal depth draw in the order they were enabled.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const hl::Camera* a, const hl::Camera* b) { return a->depth < b->depth; });
    for (const hl::Camera* camera : cameras_) {
        const auto* effect = camera->GetComponent<hl::DepthOfField>();
        if (effect != nullptr && effect->IsActiveAndEnabled() && depthOfField_.Begin(width, height)) {
            RenderCamera(*camera, width, height, frame, pixelScale);
            depthOfField_.Finish(*camera, *effect, pixelScale);
        } else {
            RenderCamera(*camera, width, height, frame, pixelScale);
        }
    }

    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, width, height);
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    if (frame >= lastSweepFrame_ + kSweepEveryFrames) {
        meshes_.Sweep();
        // Renderers not drawn for a while (destroyed, or out of view) are forgotten.
        std::erase_if(motion_, [frame](const auto& entry) { return entry.second.frame + kSweepEveryFrames < frame; });
        lastSweepFrame_ = frame;
    }
}

void GlSceneRenderer::RenderCamera(const hl::Camera& camera, int width, int height, std::uint64_t frame, float pixelScale) {
    hl::Camera::ViewportRect r = camera.PixelRect();
    r.x *= pixelScale, r.y *= pixelScale, r.width *= pixelScale, r.height *= pixelScale;
    const int x = static_cast<int>(std::lround(r.x));
    const int y = static_cast<int>(std::lround(r.y));
    const int w = std::clamp(static_cast<int>(std::lround(r.width)), 1, width);
    const int h = std::clamp(static_cast<int>(std::lround(r.height)), 1, height);
    gl::Viewport(x, y, w, h);
    gl::Scissor(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);

    gl::DepthMask(GL_TRUE);
    switch (camera.clearMode) {
        case hl::Camera::ClearMode::Sky: gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case hl::Camera::ClearMode::SolidColor: {
            const hl::Color& c = camera.backgroundColor;
            gl::ClearColor(c.r, c.g, c.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case hl::Camera::ClearMode::DepthOnly: gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case hl::Camera::ClearMode::Nothing: break;
    }

    // Gather what this camera sees, split by opacity.
    opaque_.clear();
    transparent_.clear();
    const hl::Mat4 view = camera.ViewMatrix();
    const ViewVolume volume(camera.ProjectionMatrix() * view);
    for (const hl::MeshRenderer* renderer : hl::MeshRenderer::All()) {
        const hl::MeshFilter* filter = renderer->Filter();
        if (filter == nullptr || !filter->mesh) continue;
        const GlMeshCache::GpuMesh* gpu = meshes_.Get(filter->mesh, frame);
        if (gpu == nullptr) continue;
        const hl::Mat4& model = renderer->GetTransform().LocalToWorldMatrix();
        const hl::Vec3 centre(model * hl::Vec4(gpu->localCenter, 1.0f));
        if (!volume.MayHold(centre, gpu->localRadius * LargestScale(model))) continue;
        const float depth = (view * hl::Vec4(centre, 1.0f)).z;
        (renderer->material.transparent ? transparent_ : opaque_).push_back({renderer, gpu, model, depth});
    }
    // Opaque near to far, so hidden fragments fail the depth test before shading; transparent far
    // to near, so each blends over what lies behind it.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    PlanOpaqueDraws(frame);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Disable(GL_BLEND);
    DrawMeshes(camera, false);
    if (camera.clearMode == hl::Camera::ClearMode::Sky) DrawSky(camera);

    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    DrawMeshes(camera, true);
    DrawParticles(camera);

    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
}

void GlSceneRenderer::DrawSky(const hl::Camera& camera) {
    using hl::RenderSettings;
    // At the far plane, behind everything opaque: hidden pixels fail the depth test unshaded.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    skyProgram_.Use();
    Uniform(sky_.inverseViewProjection, glm::inverse(camera.ViewProjectionMatrix()));
    Uniform(sky_.top, RenderSettings::SkyColor());
    Uniform(sky_.horizon, RenderSettings::SkyHorizonColor());
    gl::Uniform1i(sky_.gradient, RenderSettings::GetSkyMode() == hl::SkyMode::Gradient ? 1 : 0);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
}

void GlSceneRenderer::UseMeshProgram(const MeshProgram& program, const hl::Camera& camera) {
    program.program.Use();
    const MeshUniforms& u = program.u;
    Uniform(u.view, camera.ViewMatrix());
    Uniform(u.projection, camera.ProjectionMatrix());
    Uniform(u.ambient, hl::RenderSettings::AmbientLight());
    int lightCount = 0;
    float directions[kMaxLights * 3] = {};
    float radiances[kMaxLights * 3] = {};
    for (const hl::Light* light : hl::Light::All()) {
        if (lightCount == kMaxLights) break;
        const hl::Vec3 d = light->Direction();
        const hl::Color c = light->Radiance();
        float* dir = directions + lightCount * 3;
        float* rad = radiances + lightCount * 3;
        dir[0] = d.x, dir[1] = d.y, dir[2] = d.z;
        rad[0] = c.r, rad[1] = c.g, rad[2] = c.b;
        ++lightCount;
    }
    gl::Uniform1i(u.lightCount, lightCount);
    if (lightCount > 0) {
        gl::Uniform3fv(u.lightDir, lightCount, directions);
        gl::Uniform3fv(u.lightRadiance, lightCount, radiances);
    }
    SetFogUniforms(u.fogColor, u.fogLine);
}

void GlSceneRenderer::PlanOpaqueDraws(std::uint64_t frame) {
    batcher_.Begin();
    opaqueDraws_.clear();
    constexpr std::size_t kAlone = ~std::size_t{0};
    for (const DrawItem& item : opaque_) {
        const hl::Material& material = item.renderer->material;
        const hl::Mesh& mesh = *item.renderer->Filter()->mesh;
        if (!GlMeshBatcher::Mergeable(mesh, material)) {
            opaqueDraws_.push_back({&item, kAlone});
            continue;
        }
        // Settled: the same transform and the same mesh contents as when last drawn (the rope's mesh
        // changes in place every frame it works, and would rebuild the scenery's batch with it).
        Motion& motion = motion_[item.renderer];
        const bool settled = motion.frame != 0 && motion.model == item.model && motion.meshId == item.gpu->id &&
                             motion.version == mesh.Version();
        motion = {item.model, item.gpu->id, mesh.Version(), frame + 1};
        const GlMeshBatcher::Key key{material.receiveFog ? fog_.mode : 0, material.doubleSided, material.lit,
                                     material.emission, settled};
        const std::size_t before = batcher_.Count();
        const std::size_t batch = batcher_.Add(key, mesh, item.gpu->id, item.model, material.color);
        // A batch draws where its nearest mesh would have.
        if (batcher_.Count() > before) opaqueDraws_.push_back({nullptr, batch});
    }
    batcher_.Upload();
}

void GlSceneRenderer::DrawMeshes(const hl::Camera& camera, bool transparent) {
    const std::size_t count = transparent ? transparent_.size() : opaqueDraws_.size();
    if (count == 0) return;
    // Each variant is set up for the camera the first time a mesh needs it this pass.
    bool prepared[GlSceneShaders::kFogModes][2] = {};
    const MeshProgram* current = nullptr;
    const auto use = [&](int fog, int sides) -> const MeshUniforms& {
        const MeshProgram& program = meshPrograms_[fog][sides];
        if (!prepared[fog][sides]) {
            UseMeshProgram(program, camera);
            prepared[fog][sides] = true;
        } else if (current != &program) {
            program.program.Use();
        }
        current = &program;
        return program.u;
    };
    const auto sides = [](bool doubleSided) {
        if (doubleSided) {
            gl::Disable(GL_CULL_FACE);
        } else {
            gl::Enable(GL_CULL_FACE);
            gl::CullFace(GL_BACK);
        }
    };
    static const hl::Mat4 kIdentity(1.0f);
    static const glm::mat3 kIdentity3(1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem* item = transparent ? &transparent_[i] : opaqueDraws_[i].item;
        if (item == nullptr) {
            const GlMeshBatcher::Batch& batch = batcher_.At(opaqueDraws_[i].batch);
            const MeshUniforms& u = use(batch.key.fogMode, batch.key.doubleSided ? 1 : 0);
            sides(batch.key.doubleSided);
            gl::FrontFace(GL_CW);
            Uniform(u.model, kIdentity);
            gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(kIdentity3));
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            gl::Uniform4fv(u.color, 1, white);
            Uniform(u.emission, batch.key.emission);
            gl::Uniform1i(u.lit, batch.key.lit ? 1 : 0);
            gl::Uniform1f(u.alpha, 1.0f);
            gl::BindVertexArray(batch.vao);
            gl::DrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
            continue;
        }
        const hl::Material& material = item->renderer->material;
        const MeshUniforms& u = use(material.receiveFog ? fog_.mode : 0, material.doubleSided ? 1 : 0);
        const glm::mat3 linear(item->model);
        // A mirroring transform turns clockwise triangles anticlockwise on screen.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        sides(material.doubleSided);
        gl::FrontFace(mirrored ? GL_CCW : GL_CW);
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        Uniform(u.model, item->model);
        gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const float color[4] = {material.color.r, material.color.g, material.color.b, material.color.a};
        gl::Uniform4fv(u.color, 1, color);
        Uniform(u.emission, material.emission);
        gl::Uniform1i(u.lit, material.lit ? 1 : 0);
        gl::Uniform1f(u.alpha, material.Alpha());
        gl::BindVertexArray(item->gpu->vao);
        gl::DrawElements(GL_TRIANGLES, item->gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
}

void GlSceneRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= particleIboQuads_) return;
    std::size_t capacity = std::max<std::size_t>(particleIboQuads_ * 2, 256);
    while (capacity < quads) capacity *= 2;
    quadIndices_.resize(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = quadIndices_.data() + q * 6;
        i[0] = base, i[1] = base + 1, i[2] = base + 2, i[3] = base, i[4] = base + 2, i[5] = base + 3;
    }
    gl::BindVertexArray(particleVao_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices_.size() * sizeof(std::uint32_t)),
                   quadIndices_.data(), GL_STATIC_DRAW);
    particleIboQuads_ = capacity;
}

void GlSceneRenderer::DrawParticles(const hl::Camera& camera) {
    particleVertices_.clear();
    const hl::Transform& eye = camera.GetTransform();
    const hl::Vec3 right = eye.Right();
    const hl::Vec3 up = eye.Up();
    for (const hl::ParticleSystem* system : hl::ParticleSystem::All()) {
        if (system->ParticleCount() == 0) continue;
        const hl::Mat4 toWorld = system->SimulationToWorld();
        for (const hl::Particle& p : system->Particles()) {
            const hl::Vec3 centre(toWorld * hl::Vec4(p.position, 1.0f));
            const float half = p.size * 0.5f;
            const float angle = p.rotation * hl::Mathf::kDeg2Rad;
            const float c = std::cos(angle), s = std::sin(angle);
            // Rotated counter-clockwise on screen about the view axis.
            const hl::Vec3 r = (right * c + up * s) * half;
            const hl::Vec3 u = (up * c - right * s) * half;
            const hl::Color& k = p.color;
            for (const hl::Vec3& corner : {centre - r - u, centre + r - u, centre + r + u, centre - r + u}) {
                particleVertices_.push_back({corner.x, corner.y, corner.z, k.r, k.g, k.b, k.a});
            }
        }
    }
    if (particleVertices_.empty()) return;
    const std::size_t quads = particleVertices_.size() / 4;
    gl::BindVertexArray(particleVao_);
    EnsureQuadIndices(quads);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const std::size_t bytes = particleVertices_.size() * sizeof(ParticleVertex);
    if (bytes > particleVboBytes_) {
        particleVboBytes_ = std::max(bytes, particleVboBytes_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices_.data());

    const ParticleProgram& program = particlePrograms_[fog_.mode];
    program.program.Use();
    Uniform(program.view, camera.ViewMatrix());
    Uniform(program.projection, camera.ProjectionMatrix());
    SetFogUniforms(program.fogColor, program.fogLine);
    gl::Disable(GL_CULL_FACE);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    gl::BindVertexArray(0);
}

}  // namespace app
