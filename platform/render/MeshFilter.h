#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace hl {

// Holds the mesh a MeshRenderer on the same object draws (and a mesh collider may read). The mesh
// is shared: several filters may point at one Mesh, and code that edits it in place (then calls
// Mesh::MarkChanged) changes what all of them draw.
class MeshFilter final : public Component {
public:
    MeshPtr mesh;

    MeshFilter() = default;
    explicit MeshFilter(MeshPtr initial) : mesh(std::move(initial)) {}
};

}  // namespace hl
