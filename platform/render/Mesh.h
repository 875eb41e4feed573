#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {

// Triangle mesh data in an object's local space: positions, normals, optional per-vertex colours and
// a triangle index list. Code that changes a mesh in place keeps the vectors' capacity and calls
// MarkChanged so renderers re-upload it; nothing else tracks edits.
class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex, or empty to have them computed
    std::vector<Color> colors;  // one per vertex, or empty for the material colour alone
    std::vector<Vec2> uvs;      // optional
    std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from outside (left-handed world)

    void MarkChanged() noexcept { ++version_; }
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

    // Smooth normals from the triangles, reusing the normals' storage.
    void RecalculateNormals();
    // Axis-aligned bounds of the vertices (zero box for an empty mesh).
    void Bounds(Vec3& min, Vec3& max) const noexcept;
    [[nodiscard]] std::size_t TriangleCount() const noexcept { return indices.size() / 3; }

private:
    std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace hl
