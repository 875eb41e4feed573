/*
 * Finds the mesh to draw through a cached reference to the sibling filter, and lists enabled
 * renderers in a registry.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace hl {

namespace {
using Registry = detail::ComponentRegistry<MeshRenderer>;
}

MeshFilter* MeshRenderer::Filter() const noexcept {
    // A failed search stores null, so the lookup repeats on each call until a filter exists; a hit
    // skips the component search.
    if (MeshFilter* cached = filter_.Get()) return cached;
    MeshFilter* found = GetGameObject().GetComponent<MeshFilter>();
    filter_ = found;
    return found;
}

Mesh* MeshRenderer::GetMesh() const noexcept {
    const MeshFilter* filter = Filter();
    return filter != nullptr ? filter->mesh.get() : nullptr;
}

std::span<MeshRenderer* const> MeshRenderer::All() noexcept { return Registry::All(); }

void MeshRenderer::OnEnable() { Registry::Add(this); }
void MeshRenderer::OnDisable() { Registry::Remove(this); }
MeshRenderer::~MeshRenderer() { Registry::Remove(this); }

}  // namespace hl
