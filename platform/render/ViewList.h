#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace hl {

class Camera;
class MeshRenderer;

// What one camera sees this frame, in the order a renderer draws it; plain code, no GL:
//   - the mesh renderers whose bounding sphere reaches into the camera's view volume (the rest are
//     culled), split by their material's opacity: opaque ones near to far (hidden fragments then
//     fail the depth test before shading), transparent ones far to near (each blends over what
//     lies behind it), by the camera-space depth of their bounds' centre;
//   - the directional lights, at most kMaxLights, in enabling order (more are ignored);
//   - the ambient light and the fog as a line on the camera-space depth (see FogLine).
// A renderer keeps one list and builds it again for each camera; the storage is kept, so a steady
// scene rebuilds it without allocating.
class ViewList {
public:
    static constexpr int kMaxLights = 4;

    // A mesh's bounding sphere in its local space, and whatever the caller keeps with the mesh (a
    // GPU copy, say), handed back with the mesh's items.
    struct MeshBounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
        const void* payload = nullptr;
    };
    // The bounds of a renderer's mesh, or nullopt for a mesh that is not to be drawn (one without
    // triangles, say). Called once for every renderer with a mesh, culled or not, in the
    // renderers' order.
    using BoundsLookup = std::function<std::optional<MeshBounds>(const MeshRenderer& renderer, const MeshPtr& mesh)>;

    struct Item {
        const MeshRenderer* renderer = nullptr;
        const void* payload = nullptr;  // the bounds lookup's
        Mat4 model{1.0f};               // the renderer's local-to-world matrix
        float depth = 0.0f;             // camera-space depth of the bounds' centre
    };
    struct DirectionalLight {
        Vec3 direction{0.0f, 0.0f, 1.0f};  // unit, the way the light travels
        Color radiance;
    };
    // RenderSettings' fog as a line: with d the camera-space depth, t = offset + slope * d is the
    // fog factor itself (mode 1, linear), or the factor is exp2(-t) (mode 2, exponential) or
    // exp2(-t * t) (mode 3, exponential squared), with offset 0; mode 0 draws no fog.
    struct FogLine {
        static constexpr int kModes = 4;
        int mode = 0;
        float offset = 0.0f;
        float slope = 0.0f;
        Color color;
    };

    // The bounds straight from the mesh's vertices (nullopt for a mesh without triangles), for
    // callers that keep no copy of their own.
    [[nodiscard]] static std::optional<MeshBounds> BoundsFromMesh(const MeshRenderer& renderer, const MeshPtr& mesh);
    // The enabled cameras in drawing order: ascending depth, equal depths in the order they were
    // enabled. Reuses `out`'s storage.
    static void CamerasInDrawOrder(std::vector<const Camera*>& out);
    // RenderSettings' fog now as a line; no fog when it is off or a setting is not a number.
    [[nodiscard]] static FogLine CurrentFog() noexcept;

    // Gathers what `camera` sees of the enabled mesh renderers, the lights and the fog.
    void Build(const Camera& camera, const BoundsLookup& bounds);

    [[nodiscard]] std::span<const Item> Opaque() const noexcept { return opaque_; }
    [[nodiscard]] std::span<const Item> Transparent() const noexcept { return transparent_; }
    [[nodiscard]] std::span<const DirectionalLight> Lights() const noexcept { return {lights_.data(), lightCount_}; }
    [[nodiscard]] const Color& Ambient() const noexcept { return ambient_; }
    [[nodiscard]] const FogLine& Fog() const noexcept { return fog_; }

private:
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::array<DirectionalLight, kMaxLights> lights_{};
    std::size_t lightCount_ = 0;
    Color ambient_;
    FogLine fog_;
};

}  // namespace hl
