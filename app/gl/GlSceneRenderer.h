#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/gl/GlDepthOfField.h"
#include "app/gl/GlMeshBatcher.h"
#include "app/gl/GlMeshCache.h"
#include "app/gl/GlProgram.h"
#include "app/gl/GlSceneShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/ViewList.h"
#include "platform/math/Math.h"

namespace hl {
class MeshRenderer;
}

namespace app {

// Draws the 3D scene with OpenGL 3.3 core, into whatever framebuffer is bound:
//   for each enabled camera in ascending depth: clear its rect as its clear mode says, then opaque
//   meshes near to far (the small ones merged into batches, see GlMeshBatcher), then the sky (a gradient per pixel, only where no opaque mesh covers it),
//   then transparent meshes far to near without depth writes, then particles as camera-facing
//   quads. A camera with an enabled hl::DepthOfField draws off screen first and is blurred by
//   depth into its rect.
// Shading follows platform/render/Material.h: ambient plus every directional light and emission
// per vertex (exact on flat-shaded faces), fog from the camera-space depth with RenderSettings'
// three formulas, each mode its own program, applied at the vertices of meshes with short enough
// triangles and at each pixel of the others.
//
// What each camera sees comes from an hl::ViewList (culled by bounding spheres, sorted, with the
// lights and the fog line); this class only draws it.
//
// Matrices come straight from Camera (see Camera.h): the left-handed world goes to GL clip space
// through Camera::ProjectionMatrix alone, and meshes wound clockwise from outside are front faces
// with glFrontFace(GL_CW). A mirroring model matrix (negative determinant) swaps the winding.
class GlSceneRenderer {
public:
    static constexpr int kMaxLights = hl::ViewList::kMaxLights;  // more lights than this are ignored, in enabling order

    GlSceneRenderer() = default;
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Compiles the programs; an empty string on success.
    [[nodiscard]] std::string Init();
    // Draws every camera into the bound framebuffer of `width` x `height` pixels. `pixelScale` is
    // that framebuffer's size over the screen's (below 1 when the scene is drawn at a lower
    // resolution than the UI); cameras' rects are scaled by it. `frame` tags mesh use for the cache.
    void Render(int width, int height, std::uint64_t frame, float pixelScale = 1.0f);
    // Digests of everything Render would draw now, in two parts: `view`, the cameras (pose, lens,
    // rect, clearing, depth of field), the lights, the ambient light, the fog and the sky;
    // `motion`, what each camera sees (renderer, mesh and its version, pose, material) and the
    // particles. Two equal signatures draw the same picture, so a
    // host may keep the last one instead of drawing it again; one whose view is unchanged differs
    // only by things moving within a still view (people idling on a deck).
    struct SceneSignature {
        std::uint64_t view = 0;
        std::uint64_t motion = 0;
        bool operator==(const SceneSignature&) const = default;
    };
    [[nodiscard]] SceneSignature Signature();

    [[nodiscard]] const GlMeshCache& Meshes() const noexcept { return meshes_; }
    [[nodiscard]] const GlMeshBatcher& Batches() const noexcept { return batcher_; }
    // Draw calls of the last Render (meshes and particle batches).
    [[nodiscard]] int LastDrawCalls() const noexcept { return drawCalls_; }

private:
    // One draw of the opaque pass: a mesh alone, or a batch of merged ones (at its nearest mesh's place).
    struct OpaqueDraw {
        const hl::ViewList::Item* item;  // nullptr for a batch
        std::size_t batch;
    };
    struct ParticleVertex {
        float x, y, z;
        float r, g, b, a;
    };

    // The uniforms of one mesh program variant (see GlSceneShaders).
    struct MeshUniforms {
        int model, view, projection, normalMatrix, color, emission, lit, alpha, ambient, lightCount, lightDir,
            lightRadiance, fogColor, fogLine;
    };
    struct MeshProgram {
        GlProgram program;
        MeshUniforms u{};
    };
    struct ParticleProgram {
        GlProgram program;
        int view = -1, projection = -1, fogColor = -1, fogLine = -1;
    };
    void RenderCamera(const hl::Camera& camera, int width, int height, std::uint64_t frame, float pixelScale);
    void DrawSky(const hl::Camera& camera);
    void DrawMeshes(const hl::Camera& camera, bool transparent);
    // The GPU copy of an item's mesh (the view list hands back what the bounds lookup gave it).
    [[nodiscard]] static const GlMeshCache::GpuMesh& Gpu(const hl::ViewList::Item& item) noexcept {
        return *static_cast<const GlMeshCache::GpuMesh*>(item.payload);
    }
    // Merges the small opaque meshes of the view list into batches and lists the pass's draws in order.
    void PlanOpaqueDraws(std::uint64_t frame);
    void DrawParticles(const hl::Camera& camera);
    void SetFogUniforms(int colorLocation, int lineLocation) const;
    void UseMeshProgram(const MeshProgram& program, const hl::Camera& camera);
    void EnsureQuadIndices(std::size_t quads);

    // Fog applied at the vertices: without fog (`fogMode` 0: nothing to apply per pixel), or when the
    // mesh's triangles, as placed by `model`, are short enough for the current fog (see
    // GlSceneShaders::LongestEdgeForVertexFog).
    [[nodiscard]] bool FogPerVertex(int fogMode, const GlMeshCache::GpuMesh& gpu, const hl::Mat4& model) const noexcept;
    [[nodiscard]] MeshProgram& ProgramFor(int fogMode, bool doubleSided, bool fogPerVertex) noexcept {
        return meshPrograms_[fogMode][doubleSided ? 1 : 0][fogPerVertex || fogMode == 0 ? 1 : 0];
    }

    // By fog mode, one- or double-sided, fog per pixel or per vertex (without fog only the latter).
    MeshProgram meshPrograms_[GlSceneShaders::kFogModes][2][2];
    float vertexFogEdge_ = GlSceneShaders::kUnlimited;  // LongestEdgeForVertexFog for the camera being drawn
    ParticleProgram particlePrograms_[GlSceneShaders::kFogModes];
    GlProgram skyProgram_;
    struct SkyUniforms {
        int inverseViewProjection, top, horizon, gradient;
    } sky_{};

    GlMeshCache meshes_;
    GlDepthOfField depthOfField_;
    // Where a mesh renderer stood and what it drew when last drawn: one that stands still with an
    // unchanged mesh goes into a settled batch.
    struct Motion {
        hl::Mat4 model;
        std::uint64_t meshId = 0;
        std::uint64_t version = 0;
        std::uint64_t frame = 0;
    };

    GlMeshBatcher batcher_;
    std::unordered_map<const hl::MeshRenderer*, Motion> motion_;
    // The camera being drawn: what it sees, in drawing order. The bounds come from the mesh cache,
    // which uploads each mesh as it is looked up and measures it then.
    hl::ViewList view_;
    std::uint64_t frame_ = 0;  // of the Render under way, for the mesh cache
    hl::ViewList::BoundsLookup boundsLookup_ = [this](const hl::MeshRenderer&, const hl::MeshPtr& mesh)
        -> std::optional<hl::ViewList::MeshBounds> {
        const GlMeshCache::GpuMesh* gpu = meshes_.Get(mesh, frame_);
        if (gpu == nullptr) return std::nullopt;
        return hl::ViewList::MeshBounds{gpu->localCenter, gpu->localRadius, gpu};
    };
    std::vector<OpaqueDraw> opaqueDraws_;
    std::vector<const hl::Camera*> cameras_;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<std::uint32_t> quadIndices_;
    unsigned emptyVao_ = 0;  // the sky's full-screen triangle needs no vertex data, but GL wants a VAO
    unsigned particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    std::size_t particleVboBytes_ = 0;
    std::size_t particleIboQuads_ = 0;
    std::uint64_t lastSweepFrame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace app
