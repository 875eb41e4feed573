#include "platform/render/ViewList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace hl {

namespace {

constexpr float kLog2E = 1.44269504f;
constexpr float kFogWallSlope = 1e6f;    // a linear fog that ends before it starts is a wall at its end
constexpr float kFogSlopeLimit = 1e18f;  // keeps an infinite density finite through interpolation
constexpr std::size_t kReserveOpaque = 256;
constexpr std::size_t kReserveTransparent = 64;

int FogModeNumber(FogMode mode) noexcept {
    switch (mode) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;  // a mode outside the three draws no fog
}

// The six planes of a view-projection matrix's clip volume (-w <= x, y, z <= w), inward, each
// scaled so that its normal has unit length.
struct ViewVolume {
    Vec4 planes[6];

    explicit ViewVolume(const Mat4& viewProjection) noexcept {
        const Mat4 t = glm::transpose(viewProjection);  // rows of the matrix as columns
        for (int axis = 0; axis < 3; ++axis) {
            planes[axis * 2] = t[3] + t[axis];
            planes[axis * 2 + 1] = t[3] - t[axis];
        }
        for (Vec4& p : planes) {
            const float length = glm::length(Vec3(p));
            if (length > 0.0f) p /= length;
        }
    }
    // False only when the sphere lies wholly outside one of the planes.
    [[nodiscard]] bool MayHold(const Vec3& centre, float radius) const noexcept {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }
};

// The largest stretch a transform gives any direction: enough to grow a bounding sphere by.
float LargestScale(const Mat4& m) noexcept {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

std::optional<ViewList::MeshBounds> ViewList::BoundsFromMesh(const MeshRenderer& /*renderer*/, const MeshPtr& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->TriangleCount() == 0) return std::nullopt;
    Vec3 lo, hi;
    mesh->Bounds(lo, hi);
    return MeshBounds{(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f, mesh.get()};
}

void ViewList::CamerasInDrawOrder(std::vector<const Camera*>& out) {
    out.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are few cameras).
    for (std::size_t i = 1; i < out.size(); ++i) {
        const Camera* camera = out[i];
        std::size_t j = i;
        for (; j > 0 && camera->depth < out[j - 1]->depth; --j) out[j] = out[j - 1];
        out[j] = camera;
    }
}

ViewList::FogLine ViewList::CurrentFog() noexcept {
    if (!RenderSettings::Fog()) return {};
    FogLine fog;
    fog.mode = FogModeNumber(RenderSettings::GetFogMode());
    fog.color = RenderSettings::FogColor();
    const float density = RenderSettings::FogDensity();
    switch (fog.mode) {
        case 1: {
            const float start = RenderSettings::FogStartDistance(), end = RenderSettings::FogEndDistance();
            const float scale = end > start ? 1.0f / (end - start) : kFogWallSlope;
            fog.offset = end * scale;
            fog.slope = -scale;
            break;
        }
        case 2: fog.slope = density * kLog2E; break;             // exp(-density d) = exp2(-slope d)
        case 3: fog.slope = density * std::sqrt(kLog2E); break;  // exp(-(density d)^2) = exp2(-(slope d)^2)
        default: return {};
    }
    // NOTE: a NaN setting would blacken the scene; like RenderSettings::FogFactor, it means no fog.
    if (std::isnan(fog.offset) || std::isnan(fog.slope)) return {};
    fog.offset = std::clamp(fog.offset, -kFogSlopeLimit, kFogSlopeLimit);
    fog.slope = std::clamp(fog.slope, -kFogSlopeLimit, kFogSlopeLimit);
    return fog;
}

void ViewList::Build(const Camera& camera, const BoundsLookup& bounds) {
    if (opaque_.capacity() == 0) {
        opaque_.reserve(kReserveOpaque);
        transparent_.reserve(kReserveTransparent);
    }
    opaque_.clear();
    transparent_.clear();
    const Mat4 view = camera.ViewMatrix();
    const ViewVolume volume(camera.ProjectionMatrix() * view);
    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        const MeshFilter* filter = renderer->Filter();
        if (filter == nullptr || !filter->mesh) continue;
        const std::optional<MeshBounds> local = bounds(*renderer, filter->mesh);
        if (!local) continue;
        const Mat4& model = renderer->GetTransform().LocalToWorldMatrix();
        const Vec3 centre(model * Vec4(local->centre, 1.0f));
        if (!volume.MayHold(centre, local->radius * LargestScale(model))) continue;
        const float depth = (view * Vec4(centre, 1.0f)).z;
        (renderer->material.transparent ? transparent_ : opaque_).push_back({renderer, local->payload, model, depth});
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    lightCount_ = 0;
    for (const Light* light : Light::All()) {
        if (lightCount_ == lights_.size()) break;
        lights_[lightCount_++] = {light->Direction(), light->Radiance()};
    }
    ambient_ = RenderSettings::AmbientLight();
    fog_ = CurrentFog();
}

}  // namespace hl
