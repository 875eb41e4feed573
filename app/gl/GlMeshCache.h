#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace app {

// Vertex attribute indices shared by the mesh layout and the programs that draw it.
enum GlAttribute : unsigned { kAttribPosition = 0, kAttribNormal = 1, kAttribColor = 2 };
// Floats per vertex in that layout: position 3, normal 3, colour 4.
inline constexpr int kFloatsPerVertex = 10;

// Binds a vertex array in the layout above with its vertex and index buffers, making all three
// (and the attribute layout) when `vao` is still 0. The vertex buffer is left bound for writing.
void BindMeshBuffers(unsigned& vao, unsigned& vbo, unsigned& ibo);

// GPU copies of meshes, one per Mesh, uploaded on first use and again whenever Mesh::Version()
// changes. A mesh edited in place every frame (the rope) keeps its buffers and is rewritten with
// glBufferSubData while its size stays the same.
//
// Entries are keyed by the Mesh's address and remember the shared owner they were made for, so a
// new mesh that happens to reuse a freed one's address is uploaded afresh; entries whose mesh is
// gone are freed by Sweep.
class GlMeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        std::size_t vertexBytes = 0;
        std::size_t indexBytes = 0;
        std::uint64_t version = 0;
        bool dynamic = false;  // re-uploaded at least once: its buffers are hinted as changing
        std::weak_ptr<const hl::Mesh> owner;
        std::uint64_t id = 0;  // unique to this mesh: another mesh later at the same address gets another
        std::uint64_t lastUsedFrame = 0;
        hl::Vec3 localCenter{0.0f};  // centre of the bounds, for sorting
        float localRadius = 0.0f;    // of the sphere about localCenter that holds every vertex
        float localLongestEdge = 0.0f;  // of its triangles: decides where fog may be applied per vertex
        bool drawable = false;        // false: nothing to draw (empty, or indices out of range)
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of `mesh`, current with its version; nullptr for a mesh with nothing to draw.
    // `owner` is the shared pointer that holds `mesh` (from its MeshFilter).
    [[nodiscard]] const GpuMesh* Get(const std::shared_ptr<hl::Mesh>& owner, std::uint64_t frame);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    void Clear();

    [[nodiscard]] std::size_t Size() const noexcept { return entries_.size(); }
    // Uploads since the start (tests: a mesh is not sent again while its version holds).
    [[nodiscard]] std::size_t UploadCount() const noexcept { return uploads_; }

private:
    void Upload(const hl::Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu) noexcept;

    std::unordered_map<const hl::Mesh*, GpuMesh> entries_;
    std::vector<float> vertexScratch_;
    std::vector<hl::Vec3> normalScratch_;
    std::size_t uploads_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace app
