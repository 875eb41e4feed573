#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/core/Object.h"

namespace hl {

// Draws the mesh of the MeshFilter on the same object with a material, at the object's
// LocalToWorldMatrix. Drawn while the component is enabled and its object active.
class MeshRenderer final : public Component {
public:
    Material material;

    MeshRenderer() = default;
    explicit MeshRenderer(const Material& initial) : material(initial) {}

    // The MeshFilter on this object (found once, looked up again if it goes); nullptr when none.
    [[nodiscard]] MeshFilter* Filter() const noexcept;
    // The mesh to draw; nullptr when there is no filter or it holds no mesh.
    [[nodiscard]] Mesh* GetMesh() const noexcept;

    // Every enabled renderer of active objects, in the order they were enabled.
    [[nodiscard]] static std::span<MeshRenderer* const> All() noexcept;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace hl
