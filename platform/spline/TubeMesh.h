#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/core/Object.h"

namespace hl {

class Spline;

// A round tube generated along a Spline into a Mesh in the spline object's local space: `rings`
// cross-sections spaced evenly by distance, `sides` vertices around each (plus a seam copy for the
// texture coordinates), and a flat cap at each end. Triangles wind clockwise seen from outside and
// normals point outward. Ring frames are carried along the curve by the smallest turn from one
// tangent to the next, so the tube does not twist where the curve turns.
//
// The component rebuilds its mesh late in the frame whenever the spline's version moved; the
// rebuild writes positions, normals and the texture rows into the mesh's existing storage (sizes
// only change with the shape settings), and the triangles only when the shape settings changed.
class TubeMesh final : public Component {
public:
    static constexpr int kMaxSides = 64;

    struct Shape {
        float radius = 0.05f;  // scene units
        int sides = 8;         // 3 to kMaxSides
        int rings = 48;        // at least 2
    };

    Ref<Spline> spline;  // the spline on this object when left empty
    Shape shape;

    TubeMesh();

    // The mesh the renderer and colliders share.
    [[nodiscard]] const MeshPtr& GetMesh() const noexcept { return mesh_; }

    // Rebuilds when the spline changed since the last build (or the shape was never built).
    void Refresh() noexcept;
    // Rebuilds now.
    void Rebuild() noexcept;
    // Builds a tube along `source` into `mesh`, reusing its storage; MarkChanged is called. With
    // keepTopology the indices and the texture columns are taken to be those of this shape already.
    static void Generate(const Spline& source, const Shape& shape, Mesh& mesh, bool keepTopology = false) noexcept;

    // Sizes of the mesh Generate writes (sides and rings raised to their minimums).
    [[nodiscard]] static int VertexCount(const Shape& s) noexcept;
    [[nodiscard]] static int IndexCount(const Shape& s) noexcept;

    void Awake() override;
    void LateUpdate() override;

private:
    // The indices and the texture coordinates that depend on the shape alone.
    static void WriteTopology(const Shape& shape, Mesh& mesh) noexcept;

    MeshPtr mesh_;
    std::uint64_t builtVersion_ = 0;
    Shape builtShape_{};
    bool topologyBuilt_ = false;
};

}  // namespace hl
