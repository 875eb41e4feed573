/*
 * Turns the cameras' view lists, the sky settings and the live particles into GL draw calls, and
 * can digest much the same inputs without drawing. Init builds the shader programs and the
 * particle buffers, so it has to succeed before Render. For each camera, Render fills the shared
 * view_ first; the fog edge, the batches and the later passes all read from it, so nothing may
 * rebuild it until that camera is done. The passes also hand GL state to one another, which is why
 * several of them end by putting depth settings back. Signature reuses view_ and cameras_ and
 * overwrites what they held.
 */
#include "app/gl/GlSceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/gl/Digest.h"
#include "app/gl/GlApi.h"
#include "app/gl/GlSceneShaders.h"
#include "platform/core/GameObject.h"
#include "platform/render/DepthOfField.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ViewList.h"
#include "platform/core/Transform.h"

namespace app {

namespace {

constexpr std::uint64_t kSweepEveryFrames = 120;  // how often copies of freed meshes are let go

// Sends three components only; the alpha of a colour never reaches a shader this way.
void Uniform(int location, const hl::Color& c) noexcept {
    const float rgb[3] = {c.r, c.g, c.b};
    gl::Uniform3fv(location, 1, rgb);
}

// GL_FALSE because glm already stores matrices by column, the layout GL expects.
void Uniform(int location, const hl::Mat4& m) noexcept { gl::UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
}  // namespace

GlSceneRenderer::~GlSceneRenderer() {
    // The entry points are plain function pointers, so a renderer destroyed before GL was loaded
    // has nothing to call. Past this check, a zero name marks an object that Init never got to
    // create.
    if (gl::DeleteVertexArrays == nullptr) return;
    if (emptyVao_ != 0) gl::DeleteVertexArrays(1, &emptyVao_);
    if (particleVao_ != 0) gl::DeleteVertexArrays(1, &particleVao_);
    if (particleVbo_ != 0) gl::DeleteBuffers(1, &particleVbo_);
    if (particleIbo_ != 0) gl::DeleteBuffers(1, &particleIbo_);
}

// Stops at the first program that fails and returns its message, leaving the buffers further down
// uncreated; the destructor copes with that through its zero checks.
std::string GlSceneRenderer::Init() {
    for (int fog = 0; fog < GlSceneShaders::kFogModes; ++fog) {
        for (int variant = 0; variant < 4; ++variant) {
            // Bit 0 of the variant picks double-sided and bit 1 picks fog per vertex, so variant 2
            // is one-sided with vertex fog. Without fog only variants 2 and 3 are built, matching
            // ProgramFor, which sends fog mode 0 to the per-vertex slot whatever it is asked for.
            const bool doubleSided = (variant & 1) != 0, perVertex = (variant & 2) != 0;
            if (fog == 0 && !perVertex) continue;  // nothing to apply
            const GlSceneShaders::Sources mesh = GlSceneShaders::Mesh(fog, doubleSided, perVertex);
            MeshProgram& target = ProgramFor(fog, doubleSided, perVertex);
            if (std::string e = target.program.Build("mesh", mesh.vertex.c_str(), mesh.fragment.c_str(),
                                                     {{kAttribPosition, "aPosition"}, {kAttribNormal, "aNormal"}, {kAttribColor, "aColor"}});
                !e.empty()) {
                return e;
            }
            const GlProgram& m = target.program;
            // Filled by position: the order must match the declaration of MeshUniforms, or values
            // go to the wrong uniforms without any compile error, since all are ints.
            target.u = {m.Uniform("uModel"),        m.Uniform("uView"),       m.Uniform("uProjection"),
                        m.Uniform("uNormalMatrix"), m.Uniform("uColor"),      m.Uniform("uEmission"),
                        m.Uniform("uLit"),          m.Uniform("uAlpha"),      m.Uniform("uAmbient"),
                        m.Uniform("uLightCount"),   m.Uniform("uLightDir"),   m.Uniform("uLightRadiance"),
                        m.Uniform("uFogColor"),     m.Uniform("uFogLine")};
        }
        // Particles need one program per fog mode, as their fog is always applied at the vertices.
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
    // Also filled by position, in the order SkyUniforms declares its members.
    sky_ = {skyProgram_.Uniform("uInverseViewProjection"), skyProgram_.Uniform("uTop"), skyProgram_.Uniform("uHorizon"),
            skyProgram_.Uniform("uGradient")};

    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenVertexArrays(1, &particleVao_);
    gl::GenBuffers(1, &particleVbo_);
    gl::GenBuffers(1, &particleIbo_);
    // The vertex array has to be bound first: it records the index buffer binding and, at each
    // VertexAttribPointer call, the array buffer bound at that moment. DrawParticles and
    // EnsureQuadIndices later bind only the vertex array to get the index buffer back.
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    // Seven floats, 28 bytes per vertex: the position starts at byte 0 and the colour at byte 12.
    // A change to ParticleVertex must be carried over to the two attribute pointers.
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    gl::EnableVertexAttribArray(kAttribPosition);
    gl::VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(kAttribColor);
    gl::VertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(3 * sizeof(float))));
    // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded here.
    gl::BindVertexArray(0);

    opaqueDraws_.reserve(256);
    motion_.reserve(512);
    cameras_.reserve(8);
    if (std::string error = depthOfField_.Init(); !error.empty()) return error;
    return {};
}

// Reads the fog of the view last built, so view_ must already belong to the camera being drawn.
// Programs for fog mode 0 declare neither uniform, hence the checks for a negative location.
void GlSceneRenderer::SetFogUniforms(int colorLocation, int lineLocation) const {
    const hl::ViewList::FogLine& fog = view_.Fog();
    if (colorLocation >= 0) Uniform(colorLocation, fog.color);
    if (lineLocation >= 0) gl::Uniform2f(lineLocation, fog.offset, fog.slope);
}

void GlSceneRenderer::Render(int width, int height, std::uint64_t frame, float pixelScale) {
    drawCalls_ = 0;
    // Must be set before any view is built: the bounds lookup passes it to the mesh cache as the
    // frame in which a mesh was used.
    frame_ = frame;
    // Clearing obeys the scissor box and the write masks, so a box or mask left over from other
    // drawing would keep part of the old frame.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, width, height);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    // Parts of the screen no camera covers stay black rather than showing an older frame.
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    hl::ViewList::CamerasInDrawOrder(cameras_);
    for (const hl::Camera* camera : cameras_) {
        const auto* effect = camera->GetComponent<hl::DepthOfField>();
        // Begin is tried only for an active effect. If it returns false the camera is drawn
        // straight into the bound framebuffer, unblurred, and Finish is not called.
        if (effect != nullptr && effect->IsActiveAndEnabled() && depthOfField_.Begin(width, height)) {
            RenderCamera(*camera, width, height, frame, pixelScale);
            depthOfField_.Finish(*camera, *effect, pixelScale);
        } else {
            RenderCamera(*camera, width, height, frame, pixelScale);
        }
    }

    // RenderCamera leaves the scissor test on with its own rect, which would clip whatever the
    // host draws next.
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

namespace {

void AddColor(Digest& d, const hl::Color& c) noexcept { d.Add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }

void AddMaterial(Digest& d, const hl::Material& m) noexcept {
    AddColor(d, m.color);
    AddColor(d, m.emission);
    d.Add(std::array<bool, 4>{m.lit, m.transparent, m.doubleSided, m.receiveFog});
}

}  // namespace

// Builds the same view lists as Render, through the same bounds lookup, so it can upload meshes
// and needs the GL context current. What view_ holds afterwards is the last camera's view. The
// cost is a full cull and sort per camera, but no draw calls.
GlSceneRenderer::SceneSignature GlSceneRenderer::Signature() {
    using hl::RenderSettings;
    Digest d;
    Digest moved;
    hl::ViewList::CamerasInDrawOrder(cameras_);
    for (const hl::Camera* camera : cameras_) {
        d.Add(camera);
        d.Add(camera->ViewMatrix());
        d.Add(camera->ProjectionMatrix());
        const hl::Camera::ViewportRect r = camera->PixelRect();
        d.Add(std::array<float, 4>{r.x, r.y, r.width, r.height});
        d.Add(camera->clearMode);
        AddColor(d, camera->backgroundColor);
        const auto* effect = camera->GetComponent<hl::DepthOfField>();
        const bool blurred = effect != nullptr && effect->IsActiveAndEnabled();
        // The flag goes in even when false, so switching the effect on or off changes the digest.
        // Its settings count only while it is active, since otherwise they do not affect the
        // picture.
        d.Add(blurred);
        if (blurred) d.Add(std::array<float, 3>{effect->focusDistance, effect->focusRange, effect->maxBlur});
        view_.Build(*camera, boundsLookup_);
        // What the camera sees is motion too: in a view that stays put, renderers swap places in
        // the distance order and come into or leave the view as they move.
        for (const std::span<const hl::ViewList::Item> items : {view_.Opaque(), view_.Transparent()}) {
            for (const hl::ViewList::Item& item : items) {
                moved.Add(item.renderer);
                moved.Add(item.model);
                const hl::Mesh* mesh = item.renderer->GetMesh();
                moved.Add(mesh);
                // The pointer alone would miss a mesh whose contents were changed in place; the
                // version catches that.
                if (mesh != nullptr) moved.Add(mesh->Version());
                AddMaterial(moved, item.renderer->material);
            }
        }
        for (const hl::ViewList::DirectionalLight& light : view_.Lights()) {
            d.Add(light.direction);
            AddColor(d, light.radiance);
        }
        AddColor(d, view_.Ambient());
        const hl::ViewList::FogLine& fog = view_.Fog();
        d.Add(std::array<float, 3>{static_cast<float>(fog.mode), fog.offset, fog.slope});
        AddColor(d, fog.color);
    }
    // Sky and particles are the same for all cameras, so they are added once, outside the loop.
    d.Add(RenderSettings::GetSkyMode());
    AddColor(d, RenderSettings::SkyColor());
    AddColor(d, RenderSettings::SkyHorizonColor());
    for (const hl::ParticleSystem* system : hl::ParticleSystem::All()) {
        const std::span<const hl::Particle> particles = system->Particles();
        moved.Add(system);
        // The count marks where one system's particles end and the next one's begin.
        moved.Add(particles.size());
        for (const hl::Particle& p : particles) {
            moved.Add(p.position);
            AddColor(moved, p.color);
            moved.Add(std::array<float, 2>{p.size, p.rotation});
        }
    }
    return {d.value, moved.value};
}

// Draws one camera into its rect of the bound framebuffer. The order is fixed: view list, fog
// edge, batches, opaque meshes, sky, then the blended passes, each relying on the depth or the
// data left by those before it.
void GlSceneRenderer::RenderCamera(const hl::Camera& camera, int width, int height, std::uint64_t frame, float pixelScale) {
    hl::Camera::ViewportRect r = camera.PixelRect();
    // The rect is given in screen pixels; at a scale of 0.5, one at x 640 with width 1280 becomes
    // x 320 with width 640.
    r.x *= pixelScale, r.y *= pixelScale, r.width *= pixelScale, r.height *= pixelScale;
    const int x = static_cast<int>(std::lround(r.x));
    const int y = static_cast<int>(std::lround(r.y));
    // A rect narrower than half a pixel rounds to 0 and is raised to 1. std::clamp requires its
    // bounds in order, so the framebuffer must be at least 1 x 1.
    const int w = std::clamp(static_cast<int>(std::lround(r.width)), 1, width);
    const int h = std::clamp(static_cast<int>(std::lround(r.height)), 1, height);
    gl::Viewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor box does, and it keeps this camera's clear
    // off the rects of the others.
    gl::Scissor(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);

    // Depth is cleared only while depth writes are on.
    gl::DepthMask(GL_TRUE);
    switch (camera.clearMode) {
        // Colour is left alone because DrawSky later fills the pixels that no opaque mesh covered.
        case hl::Camera::ClearMode::Sky: gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case hl::Camera::ClearMode::SolidColor: {
            const hl::Color& c = camera.backgroundColor;
            gl::ClearColor(c.r, c.g, c.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case hl::Camera::ClearMode::DepthOnly: gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        // Keeps the depth of earlier cameras too, so their geometry can still hide what this one
        // draws.
        case hl::Camera::ClearMode::Nothing: break;
    }

    // What this camera sees, in drawing order; the mesh cache gives the bounds of what it uploaded.
    view_.Build(camera, boundsLookup_);

    // Needs the fog of the view just built, and must come before the planning, which asks
    // FogPerVertex for each mergeable mesh.
    vertexFogEdge_ = GlSceneShaders::LongestEdgeForVertexFog(view_.Fog().mode, view_.Fog().slope);
    PlanOpaqueDraws(frame);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Disable(GL_BLEND);
    DrawMeshes(camera, false);
    if (camera.clearMode == hl::Camera::ClearMode::Sky) DrawSky(camera);

    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 drawn over 1
    // gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Set after DrawSky, which turns depth writes back on as it ends. The depth test stays on, so
    // opaque meshes still hide blended ones.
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
    // The sky's depth equals the cleared value of 1 exactly, so GL_LESS would reject every one of
    // its pixels.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    skyProgram_.Use();
    // The vertex shader uses the inverse to carry each corner back to a near and a far point in
    // the world; their difference is the view direction.
    Uniform(sky_.inverseViewProjection, glm::inverse(camera.ViewProjectionMatrix()));
    Uniform(sky_.top, RenderSettings::SkyColor());
    Uniform(sky_.horizon, RenderSettings::SkyHorizonColor());
    // With 0 the shader uses the top colour everywhere and the horizon colour has no effect.
    gl::Uniform1i(sky_.gradient, RenderSettings::GetSkyMode() == hl::SkyMode::Gradient ? 1 : 0);
    gl::BindVertexArray(emptyVao_);
    // The corners come from gl_VertexID: 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
    // triangle that contains the whole -1 to 1 square.
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
}

// Makes the program current and loads what is constant for a camera. Uniform values belong to a
// program, so each variant needs its own copy, and again for the next camera.
void GlSceneRenderer::UseMeshProgram(const MeshProgram& program, const hl::Camera& camera) {
    program.program.Use();
    const MeshUniforms& u = program.u;
    Uniform(u.view, camera.ViewMatrix());
    Uniform(u.projection, camera.ProjectionMatrix());
    Uniform(u.ambient, view_.Ambient());
    int lightCount = 0;
    // Packed three floats per light, so light 1 fills indices 3 to 5. The loop has no bound of its
    // own: it relies on the view list holding at most kMaxLights lights, and the shader's arrays
    // must be as long.
    float directions[kMaxLights * 3] = {};
    float radiances[kMaxLights * 3] = {};
    for (const hl::ViewList::DirectionalLight& light : view_.Lights()) {
        const hl::Vec3& d = light.direction;
        const hl::Color& c = light.radiance;
        float* dir = directions + lightCount * 3;
        float* rad = radiances + lightCount * 3;
        dir[0] = d.x, dir[1] = d.y, dir[2] = d.z;
        rad[0] = c.r, rad[1] = c.g, rad[2] = c.b;
        ++lightCount;
    }
    gl::Uniform1i(u.lightCount, lightCount);
    // With no lights the shader's loop does not run, so old values left in its arrays are never
    // read.
    if (lightCount > 0) {
        gl::Uniform3fv(u.lightDir, lightCount, directions);
        gl::Uniform3fv(u.lightRadiance, lightCount, radiances);
    }
    SetFogUniforms(u.fogColor, u.fogLine);
}

// True when the mesh's longest edge, once placed in the world, fits the limit for this camera's
// fog. Planning and drawing both call it, so batches and single meshes follow one rule.
bool GlSceneRenderer::FogPerVertex(int fogMode, const GlMeshCache::GpuMesh& gpu, const hl::Mat4& model) const noexcept {
    if (fogMode == 0) return true;
    // The longest column is how far the transform stretches an edge at most when it rotates and
    // scales along axes, as scene transforms do.
    const float stretch = std::sqrt(std::max({glm::dot(hl::Vec3(model[0]), hl::Vec3(model[0])),
                                              glm::dot(hl::Vec3(model[1]), hl::Vec3(model[1])),
                                              glm::dot(hl::Vec3(model[2]), hl::Vec3(model[2]))}));
    return gpu.localLongestEdge * stretch <= vertexFogEdge_;
}

// Walks the opaque items near to far and turns them into the draw list. Mergeable meshes go to the
// batcher and the rest are listed alone.
void GlSceneRenderer::PlanOpaqueDraws(std::uint64_t frame) {
    batcher_.Begin();
    opaqueDraws_.clear();
    // Only fills the batch field of a mesh drawn alone; DrawMeshes tells the two kinds apart by
    // the item pointer.
    constexpr std::size_t kAlone = ~std::size_t{0};
    const std::span<const hl::ViewList::Item> opaque = view_.Opaque();
    for (const hl::ViewList::Item& item : opaque) {
        const GlMeshCache::GpuMesh& gpu = Gpu(item);
        const hl::Material& material = item.renderer->material;
        const hl::Mesh& mesh = *item.renderer->Filter()->mesh;
        if (!GlMeshBatcher::Mergeable(mesh, material)) {
            // Points into the list owned by view_, so the entry is valid only until the next
            // Build.
            opaqueDraws_.push_back({&item, kAlone});
            continue;
        }
        // Settled: the same transform and the same mesh contents as when last drawn (the rope's mesh
        // changes in place every frame it works, and would rebuild the scenery's batch with it).
        Motion& motion = motion_[item.renderer];
        const bool settled = motion.frame != 0 && motion.model == item.model && motion.meshId == gpu.id &&
                             motion.version == mesh.Version();
        // Stores frame + 1 so that a draw in frame 0 is not mistaken for an entry that was never
        // drawn.
        motion = {item.model, gpu.id, mesh.Version(), frame + 1};
        const int fogMode = material.receiveFog ? view_.Fog().mode : 0;
        // Holds what DrawMeshes sets once for a whole batch, plus the settled flag. Transform and
        // colour differ between merged meshes, so they are handed to Add instead. A new material
        // property that affects shading has to join the key or be handled per mesh.
        const GlMeshBatcher::Key key{fogMode, FogPerVertex(fogMode, gpu, item.model), material.doubleSided,
                                     material.lit, material.emission, settled};
        const std::size_t before = batcher_.Count();
        const std::size_t batch = batcher_.Add(key, mesh, gpu.id, item.model, material.color);
        // A batch draws where its nearest mesh would have.
        if (batcher_.Count() > before) opaqueDraws_.push_back({nullptr, batch});
    }
    // Has to follow the last Add and come before DrawMeshes, which draws from the batches' vertex
    // arrays.
    batcher_.Upload();
}

// Serves both passes: the transparent one goes straight through the view list, the opaque one
// through the planned draws. Blending and depth state are the caller's; culling, winding and
// program are set here for each draw.
void GlSceneRenderer::DrawMeshes(const hl::Camera& camera, bool transparent) {
    const std::span<const hl::ViewList::Item> transparentItems = view_.Transparent();
    const std::size_t count = transparent ? transparentItems.size() : opaqueDraws_.size();
    if (count == 0) return;
    // Each variant is set up for the camera the first time a mesh needs it this pass.
    bool prepared[GlSceneShaders::kFogModes][2][2] = {};
    const MeshProgram* current = nullptr;
    const auto use = [&](int fog, bool doubleSided, bool fogPerVertex) -> const MeshUniforms& {
        const MeshProgram& program = ProgramFor(fog, doubleSided, fogPerVertex);
        bool& ready = prepared[fog][doubleSided ? 1 : 0][fogPerVertex ? 1 : 0];
        if (!ready) {
            UseMeshProgram(program, camera);
            ready = true;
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
        const hl::ViewList::Item* item = transparent ? &transparentItems[i] : opaqueDraws_[i].item;
        if (item == nullptr) {
            const GlMeshBatcher::Batch& batch = batcher_.At(opaqueDraws_[i].batch);
            const MeshUniforms& u = use(batch.key.fogMode, batch.key.doubleSided, batch.key.fogPerVertex);
            sides(batch.key.doubleSided);
            gl::FrontFace(GL_CW);
            // The meshes' transforms and colours were given to the batcher, so the batch is drawn
            // with an identity model matrix and white, which leave its vertices and colours as
            // they are.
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
        const GlMeshCache::GpuMesh& gpu = Gpu(*item);
        const int fogMode = material.receiveFog ? view_.Fog().mode : 0;
        const MeshUniforms& u = use(fogMode, material.doubleSided, FogPerVertex(fogMode, gpu, item->model));
        // Drops the translation, which affects neither winding nor normals.
        const glm::mat3 linear(item->model);
        // A mirroring transform turns clockwise triangles anticlockwise on screen.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        sides(material.doubleSided);
        gl::FrontFace(mirrored ? GL_CCW : GL_CW);
        // Keeps normals at right angles to their faces under uneven scale: a scale of (2, 1, 1)
        // halves a normal's x instead of doubling it. The shader normalises the result.
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        Uniform(u.model, item->model);
        gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const float color[4] = {material.color.r, material.color.g, material.color.b, material.color.a};
        gl::Uniform4fv(u.color, 1, color);
        Uniform(u.emission, material.emission);
        gl::Uniform1i(u.lit, material.lit ? 1 : 0);
        gl::Uniform1f(u.alpha, material.Alpha());
        gl::BindVertexArray(gpu.vao);
        gl::DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
}

// The index pattern is the same for any set of quads, so the buffer is refilled only when it has
// to grow. From empty, 300 quads start at 256 and double to 512, which is 3072 indices.
void GlSceneRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= particleIboQuads_) return;
    std::size_t capacity = std::max<std::size_t>(particleIboQuads_ * 2, 256);
    while (capacity < quads) capacity *= 2;
    quadIndices_.resize(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = quadIndices_.data() + q * 6;
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and 4,
        // 6, 7.
        i[0] = base, i[1] = base + 1, i[2] = base + 2, i[3] = base, i[4] = base + 2, i[5] = base + 3;
    }
    // The index buffer binding is part of this vertex array, so binding it is what directs the
    // upload to particleIbo_.
    gl::BindVertexArray(particleVao_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices_.size() * sizeof(std::uint32_t)),
                   quadIndices_.data(), GL_STATIC_DRAW);
    particleIboQuads_ = capacity;
}

// Builds a quad for each particle on the CPU, in world space and facing this camera, then draws
// all systems in one call. The quads keep the order of the systems and their particles; nothing
// sorts them by depth.
void GlSceneRenderer::DrawParticles(const hl::Camera& camera) {
    particleVertices_.clear();
    const hl::Transform& eye = camera.GetTransform();
    const hl::Vec3 right = eye.Right();
    const hl::Vec3 up = eye.Up();
    for (const hl::ParticleSystem* system : hl::ParticleSystem::All()) {
        if (system->ParticleCount() == 0) continue;
        const hl::Mat4 toWorld = system->SimulationToWorld();
        const float stretch = system->velocityStretch;
        for (const hl::Particle& p : system->Particles()) {
            // With w = 1 the point takes the translation; the velocity below uses w = 0, since a
            // direction must not.
            const hl::Vec3 centre(toWorld * hl::Vec4(p.position, 1.0f));
            const float half = p.size * 0.5f;
            hl::Vec3 r, u;
            // A streak: long along the motion as the camera sees it, as wide as the particle.
            const hl::Vec3 velocity(toWorld * hl::Vec4(p.velocity, 0.0f));
            // Removes the part of the motion along the view axis. With forward (0, 0, 1), a
            // velocity of (3, 0, 4) leaves (3, 0, 0), so seen is 3.
            const hl::Vec3 across = velocity - eye.Forward() * glm::dot(velocity, eye.Forward());
            const float seen = glm::length(across);
            // Motion almost straight towards or away from the camera has no usable direction on
            // screen and would divide by nearly zero, so such particles become plain rotated
            // quads.
            if (stretch > 0.0f && seen > 1e-4f) {
                const hl::Vec3 along = across / seen;
                // The length follows the full speed, not just the part seen. For size 0.2, stretch
                // 0.1 and velocity (3, 0, 4), the half length is 0.1 + 0.5 x 0.1 x 5 = 0.35, while
                // the half width stays 0.1.
                r = along * (half + 0.5f * stretch * glm::length(velocity));
                u = glm::normalize(glm::cross(eye.Forward(), along)) * half;
            } else {
                const float angle = p.rotation * hl::Mathf::kDeg2Rad;
                const float c = std::cos(angle), s = std::sin(angle);
                // Rotated counter-clockwise on screen about the view axis.
                r = (right * c + up * s) * half;
                u = (up * c - right * s) * half;
            }
            const hl::Color& k = p.color;
            // The corners run round the quad, as the index pattern expects; another order would
            // make the two triangles overlap and leave a gap.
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
        // At least doubles, so a slowly growing particle count does not reallocate each frame. The
        // storage is created empty and filled by the call below, which writes only the bytes in
        // use.
        particleVboBytes_ = std::max(bytes, particleVboBytes_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices_.data());

    // Uses the view's fog mode directly as an index, so it must lie below kFogModes. Unlike
    // meshes, particles have no setting to opt out of fog.
    const ParticleProgram& program = particlePrograms_[view_.Fog().mode];
    program.program.Use();
    Uniform(program.view, camera.ViewMatrix());
    Uniform(program.projection, camera.ProjectionMatrix());
    SetFogUniforms(program.fogColor, program.fogLine);
    gl::Disable(GL_CULL_FACE);
    // The index buffer may cover more quads than exist now, so the count comes from this frame's
    // vertices.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    gl::BindVertexArray(0);
}

}  // namespace app
