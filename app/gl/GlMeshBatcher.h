#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {
class Mesh;
struct Material;
}  // namespace hl

namespace app {

// Small opaque meshes merged into few draw calls, once a frame: the characters' limbs, the birds,
// the rod, the scenery's trees and posts. A draw call costs a software rasteriser more than
// transforming a few hundred vertices on the processor, and even a GPU gains from one draw
// instead of dozens. Each mesh's vertices are taken to world space with its transform, its
// material colour is baked into the vertex colours, and a mirroring transform has its triangles
// turned back, so a batch draws with the identity transform and a white material. Meshes whose
// materials shade alike (fog, sides, lighting, emission) share a batch; they are added nearest
// first and stay in that order within it, so the depth test still rejects what lies behind.
//
// A batch whose meshes, their versions, transforms and colours are those of the previous pass is
// neither rebuilt nor sent again; callers keep meshes that stood still apart from moving ones
// (Key::settled) so that the scenery's batch stays as it is while the characters' is rebuilt.
class GlMeshBatcher {
public:
    static constexpr std::size_t kMaxVertices = 2048;  // larger meshes are drawn alone

    // What a batch's meshes have in common.
    struct Key {
        int fogMode = 0;  // GlSceneShaders' fog variant
        bool fogPerVertex = true;  // every mesh's triangles are short enough for it
        bool doubleSided = false;
        bool lit = true;
        hl::Color emission = hl::Color::kBlack;
        bool settled = false;  // the meshes stood still since the previous pass
        friend bool operator==(const Key&, const Key&) = default;
    };
    // One mesh of a batch, as it was added: what decides whether the batch must be built again.
    struct Part {
        const hl::Mesh* mesh;
        std::uint64_t id;  // GlMeshCache::GpuMesh::id: tells a new mesh at a freed one's address apart
        std::uint64_t version;
        hl::Mat4 model;
        hl::Color color;
        friend bool operator==(const Part&, const Part&) = default;
    };
    struct Batch {
        Key key;
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0;  // bytes of the buffers
        std::vector<Part> parts;      // this pass's
        std::vector<Part> built;      // those the buffers hold
        std::vector<float> vertices;  // the vertex layout of GlMeshCache
        std::vector<std::uint32_t> indices;
        int indexCount = 0;  // uploaded by Upload
    };

    GlMeshBatcher() = default;
    ~GlMeshBatcher();
    GlMeshBatcher(const GlMeshBatcher&) = delete;
    GlMeshBatcher& operator=(const GlMeshBatcher&) = delete;

    // Small enough, opaque, and with a normal per vertex.
    [[nodiscard]] static bool Mergeable(const hl::Mesh& mesh, const hl::Material& material) noexcept;

    // Starts a pass: the batches are emptied, their buffers kept.
    void Begin() noexcept;
    // Adds a mesh; returns the index of the batch it joined (a new one when none matches). The mesh
    // must outlive the pass.
    std::size_t Add(const Key& key, const hl::Mesh& mesh, std::uint64_t meshId, const hl::Mat4& model, const hl::Color& color);
    // Builds and sends each batch whose parts changed since it was last sent.
    void Upload();
    // Batches built and sent since the start (tests: a batch that stands still is not sent again).
    [[nodiscard]] std::size_t Builds() const noexcept { return builds_; }
    [[nodiscard]] const Batch& At(std::size_t index) const noexcept { return batches_[index]; }
    [[nodiscard]] std::size_t Count() const noexcept { return used_; }

private:
    static void Build(Batch& batch);

    std::vector<Batch> batches_;  // the first used_ are this pass's
    std::size_t used_ = 0;
    std::size_t builds_ = 0;
};

}  // namespace app
