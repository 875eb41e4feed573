/*
 * Collects meshes into batches by key, then writes each batch's meshes, moved to world space, into
 * one vertex and one index buffer. A pass runs Begin, then Add for each mesh, then Upload; after
 * that At gives the buffers and index count to draw with. Batches outlive the pass, and the list
 * of parts last built is compared with the new one to decide whether anything must be sent. Vertex
 * array setup is shared with GlMeshCache through BindMeshBuffers, so both use one vertex layout.
 */
#include "app/gl/GlMeshBatcher.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "app/gl/GlApi.h"
#include "app/gl/GlMeshCache.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace app {

namespace {

// Grows a buffer to hold `bytes` (doubling, so a growing batch is not reallocated every frame) and
// writes them.
void Send(GLenum target, std::size_t& capacity, std::size_t bytes, const void* data) {
    // The buffer must already be bound to `target`. With 1000 bytes of capacity, 1200 grow it to
    // 2000 and 5000 to exactly 5000. New storage starts undefined, so the write has to follow.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlMeshBatcher::~GlMeshBatcher() {
    if (gl::DeleteBuffers == nullptr) return;
    for (Batch& b : batches_) {
        if (b.vbo != 0) gl::DeleteBuffers(1, &b.vbo);
        if (b.ibo != 0) gl::DeleteBuffers(1, &b.ibo);
        if (b.vao != 0) gl::DeleteVertexArrays(1, &b.vao);
    }
}

// Build reads a normal for every vertex and makes none itself, hence the equal counts. Colours may
// be missing; white stands in.
bool GlMeshBatcher::Mergeable(const hl::Mesh& mesh, const hl::Material& material) noexcept {
    return !material.transparent && mesh.vertices.size() <= kMaxVertices && mesh.normals.size() == mesh.vertices.size();
}

void GlMeshBatcher::Begin() noexcept {
    for (std::size_t i = 0; i < used_; ++i) batches_[i].parts.clear();
    used_ = 0;
}

// Swaps touch only positions from used_ on, so an index returned earlier in the pass stays right.
// A reference from At may not, as emplace_back can move the batches.
std::size_t GlMeshBatcher::Add(const Key& key, const hl::Mesh& mesh, std::uint64_t meshId, const hl::Mat4& model,
                              const hl::Color& color) {
    std::size_t index = 0;
    while (index < used_ && !(batches_[index].key == key)) ++index;
    if (index == used_) {
        // A batch of last pass with this key keeps its buffers and, if nothing changed, its contents.
        std::size_t reuse = used_;
        while (reuse < batches_.size() && !(batches_[reuse].key == key)) ++reuse;
        if (reuse == batches_.size()) {
            batches_.emplace_back();
            batches_.back().key = key;
        }
        if (reuse != used_) std::swap(batches_[reuse], batches_[used_]);
        batches_[used_].parts.clear();
        ++used_;
    }
    batches_[index].parts.push_back({&mesh, meshId, mesh.Version(), model, color});
    return index;
}

void GlMeshBatcher::Build(Batch& batch) {
    batch.vertices.clear();
    batch.indices.clear();
    for (const Part& part : batch.parts) {
        const hl::Mesh& mesh = *part.mesh;
        // Indices are shifted by the vertices already present: after two meshes of 24 vertices the
        // buffer holds 480 floats and the base is 48.
        const auto base = static_cast<std::uint32_t>(batch.vertices.size() / kFloatsPerVertex);
        const std::size_t count = mesh.vertices.size();
        const glm::mat3 linear(part.model);
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling. It
        // also changes their length, and they are not normalised here: a uniform scale of 2 halves
        // them.
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        const bool haveColors = mesh.colors.size() == count;
        const hl::Color& color = part.color;
        batch.vertices.resize(batch.vertices.size() + count * kFloatsPerVertex);
        // Taken after the resize, which may move the storage.
        float* v = batch.vertices.data() + static_cast<std::size_t>(base) * kFloatsPerVertex;
        for (std::size_t i = 0; i < count; ++i, v += kFloatsPerVertex) {
            const hl::Vec3 p(part.model * hl::Vec4(mesh.vertices[i], 1.0f));
            const hl::Vec3 n = normalMatrix * mesh.normals[i];
            const hl::Color c = haveColors ? mesh.colors[i] : hl::Color::kWhite;
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            v[3] = n.x, v[4] = n.y, v[5] = n.z;
            v[6] = color.r * c.r, v[7] = color.g * c.g, v[8] = color.b * c.b, v[9] = 1.0f;
        }
        // A mirroring transform turns each triangle's winding; turning it back keeps front faces front.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        const std::size_t triangles = mesh.indices.size() / 3;
        const std::size_t first = batch.indices.size();
        batch.indices.resize(first + triangles * 3);
        std::uint32_t* out = batch.indices.data() + first;
        for (std::size_t t = 0; t < triangles; ++t, out += 3) {
            const std::uint32_t* in = mesh.indices.data() + t * 3;
            // With a base of 24, triangle 0, 1, 2 becomes 24, 25, 26, or 24, 26, 25 when mirrored.
            out[0] = base + in[0];
            out[1] = base + (mirrored ? in[2] : in[1]);
            out[2] = base + (mirrored ? in[1] : in[2]);
        }
    }
}

void GlMeshBatcher::Upload() {
    for (std::size_t i = 0; i < used_; ++i) {
        Batch& b = batches_[i];
        // The parts in `built` may point to meshes that are gone by now; they are only compared,
        // never followed. A batch without a vertex array has never been sent.
        if (b.vao != 0 && b.parts == b.built) continue;
        Build(b);
        b.built = b.parts;
        ++builds_;
        BindMeshBuffers(b.vao, b.vbo, b.ibo);
        Send(GL_ARRAY_BUFFER, b.vertexCapacity, b.vertices.size() * sizeof(float), b.vertices.data());
        Send(GL_ELEMENT_ARRAY_BUFFER, b.indexCapacity, b.indices.size() * sizeof(std::uint32_t), b.indices.data());
        b.indexCount = static_cast<int>(b.indices.size());
    }
    gl::BindVertexArray(0);
}

}  // namespace app
