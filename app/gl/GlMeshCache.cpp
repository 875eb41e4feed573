/*
 * Turns a mesh's arrays into one interleaved vertex buffer and an index buffer, and keeps them for
 * later frames. Get is the way in: it finds or makes the entry, checks that it still belongs to
 * the same mesh, and calls Upload when the version has moved on. Upload validates the indices,
 * fills in missing normals and colours, measures the bounds and longest edge, and sends the data.
 * Its scratch vectors are shared by all meshes, so their contents hold for one upload only.
 * BindMeshBuffers also serves GlMeshBatcher.
 */
#include "app/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/gl/GlApi.h"
#include "platform/core/Debug.h"

namespace app {

namespace {

// 40 bytes: ten floats of four bytes each. Normals start at byte 12 and colours at byte 24.
constexpr GLsizei kStride = kFloatsPerVertex * static_cast<GLsizei>(sizeof(float));

const void* FloatOffset(int floats) noexcept {
    // NOTE: GL takes buffer offsets through a pointer parameter.
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(floats) * sizeof(float));
}

// Smooth normals from the triangles, as Mesh::RecalculateNormals would give, without touching the
// game's mesh.
void SmoothNormals(const hl::Mesh& mesh, std::vector<hl::Vec3>& out) {
    // The cross product's length is twice the triangle's area, so large triangles weigh more in a
    // shared vertex's normal. Indices are used unchecked, so Upload validates them first.
    out.assign(mesh.vertices.size(), hl::Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const hl::Vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        out[a] += n;
        out[b] += n;
        out[c] += n;
    }
    for (hl::Vec3& n : out) n = hl::Mathf::Normalize(n);
}

}  // namespace

// A vertex array remembers its index buffer and attribute layout but not the GL_ARRAY_BUFFER
// binding, so an existing one needs its vertex buffer bound again before writing.
void BindMeshBuffers(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    if (vao != 0) {
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        return;
    }
    gl::GenVertexArrays(1, &vao);
    gl::GenBuffers(1, &vbo);
    gl::GenBuffers(1, &ibo);
    gl::BindVertexArray(vao);
    // Must come before the attribute pointers, each of which records the vertex buffer bound at
    // that moment. Likewise the index buffer is recorded because the vertex array is already
    // bound.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl::EnableVertexAttribArray(kAttribPosition);
    gl::VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, kStride, FloatOffset(0));
    gl::EnableVertexAttribArray(kAttribNormal);
    gl::VertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, kStride, FloatOffset(3));
    gl::EnableVertexAttribArray(kAttribColor);
    gl::VertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, kStride, FloatOffset(6));
}

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Release(GpuMesh& gpu) noexcept {
    if (gl::DeleteBuffers == nullptr) return;
    if (gpu.vbo != 0) gl::DeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo != 0) gl::DeleteBuffers(1, &gpu.ibo);
    if (gpu.vao != 0) gl::DeleteVertexArrays(1, &gpu.vao);
    gpu.vbo = gpu.ibo = gpu.vao = 0;
}

// nextId_ is not reset, so a mesh uploaded again after this gets an id not used before.
void GlMeshCache::Clear() {
    for (auto& [mesh, gpu] : entries_) Release(gpu);
    entries_.clear();
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The entry holds its mesh weakly, so it does not keep it alive, and expiry shows that the
        // last shared owner is gone.
        if (it->second.owner.expired()) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The returned pointer survives later calls that add entries, since an unordered_map does not move
// its elements, but not a Sweep or Clear that erases this one.
const GlMeshCache::GpuMesh* GlMeshCache::Get(const std::shared_ptr<hl::Mesh>& owner, std::uint64_t frame) {
    if (!owner) return nullptr;
    const hl::Mesh* mesh = owner.get();
    GpuMesh& gpu = entries_[mesh];
    const bool sameOwner = !gpu.owner.expired() && gpu.owner.lock() == owner;
    if (!sameOwner) {
        // A new mesh, or a new one at a freed mesh's address: start from nothing.
        Release(gpu);
        gpu = GpuMesh{};
        gpu.owner = owner;
        gpu.id = nextId_++;
    }
    // The second test catches a fresh entry whose version 0 happens to equal the mesh's. The
    // version is stored even if the mesh proves undrawable, so a bad index is logged once per
    // version, not every frame.
    if (gpu.version != mesh->Version() || gpu.vao == 0) {
        if (gpu.vao != 0) gpu.dynamic = true;
        Upload(*mesh, gpu);
        gpu.version = mesh->Version();
    }
    gpu.lastUsedFrame = frame;
    return gpu.drawable ? &gpu : nullptr;
}

void GlMeshCache::Upload(const hl::Mesh& mesh, GpuMesh& gpu) {
    ++uploads_;
    const std::size_t vertexCount = mesh.vertices.size();
    // Leftover indices that make no whole triangle are dropped: 8 become 6.
    const std::size_t indexCount = mesh.indices.size() / 3 * 3;
    // Stays false through the early returns below. They leave the buffers' storage and recorded
    // sizes alone, so a later valid version can still reuse them.
    gpu.drawable = false;
    BindMeshBuffers(gpu.vao, gpu.vbo, gpu.ibo);
    if (vertexCount == 0 || indexCount == 0) {
        gpu.indexCount = 0;
        gl::BindVertexArray(0);
        return;
    }
    // Has to precede the normals and the edge lengths, which look vertices up by these indices.
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (mesh.indices[i] >= vertexCount) {
            hl::Debug::LogWarning("mesh \"" + mesh.name + "\" has an index out of range (" + std::to_string(mesh.indices[i]) +
                                  " of " + std::to_string(vertexCount) + " vertices); it is not drawn");
            gpu.indexCount = 0;
            gl::BindVertexArray(0);
            return;
        }
    }

    const bool ownNormals = mesh.normals.size() == vertexCount;
    if (!ownNormals) SmoothNormals(mesh, normalScratch_);
    const std::vector<hl::Vec3>& normals = ownNormals ? mesh.normals : normalScratch_;
    const bool ownColors = mesh.colors.size() == vertexCount;

    vertexScratch_.resize(vertexCount * kFloatsPerVertex);
    float* v = vertexScratch_.data();
    for (std::size_t i = 0; i < vertexCount; ++i, v += kFloatsPerVertex) {
        const hl::Vec3& p = mesh.vertices[i];
        const hl::Vec3& n = normals[i];
        const hl::Color c = ownColors ? mesh.colors[i] : hl::Color::kWhite;
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
        v[6] = c.r, v[7] = c.g, v[8] = c.b, v[9] = c.a;
    }
    hl::Vec3 lo, hi;
    mesh.Bounds(lo, hi);
    gpu.localCenter = (lo + hi) * 0.5f;
    // Half the diagonal of the bounds: a box of 2 by 2 by 1 has a diagonal of 3 and a radius of
    // 1.5.
    gpu.localRadius = glm::length(hi - lo) * 0.5f;
    float longest = 0.0f;  // squared, until the end
    for (std::size_t i = 0; i < indexCount; i += 3) {
        const hl::Vec3& a = mesh.vertices[mesh.indices[i]];
        const hl::Vec3& b = mesh.vertices[mesh.indices[i + 1]];
        const hl::Vec3& c = mesh.vertices[mesh.indices[i + 2]];
        // Squared lengths order the same as lengths, so one root at the end is enough: sides 3, 4
        // and 5 leave 25, which gives 5.
        longest = std::max({longest, glm::dot(b - a, b - a), glm::dot(c - b, c - b), glm::dot(a - c, a - c)});
    }
    gpu.localLongestEdge = std::sqrt(longest);

    const std::size_t vertexBytes = vertexScratch_.size() * sizeof(float);
    const std::size_t indexBytes = indexCount * sizeof(std::uint32_t);
    const GLenum usage = gpu.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    // BufferSubData cannot resize, so the byte counts must match. A mesh kept at 100 vertices
    // rewrites its 4000 bytes in place; a 101st makes 4040 and new storage.
    if (gpu.dynamic && vertexBytes == gpu.vertexBytes) {
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertexScratch_.data());
    } else {
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertexScratch_.data(), usage);
    }
    if (gpu.dynamic && indexBytes == gpu.indexBytes) {
        gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data());
    } else {
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data(), usage);
    }
    // Unbound so that a later index buffer binding does not replace the one this vertex array
    // remembers.
    gl::BindVertexArray(0);
    gpu.vertexBytes = vertexBytes;
    gpu.indexBytes = indexBytes;
    gpu.indexCount = static_cast<int>(indexCount);
    gpu.drawable = true;
}

}  // namespace app
