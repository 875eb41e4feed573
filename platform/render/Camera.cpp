/*
 * Builds the camera's matrices and converts points between world, viewport and screen space,
 * working from the current settings and transform on each call. UsedFrustum turns the raw settings
 * into usable numbers, and the projection, the unprojection and the rays all take them from there,
 * so they agree with each other. PixelRect links viewport to screen, and the screen conversions
 * are chained through viewport space. Enabling and disabling keep a registry up to date, which
 * Main and AllCameras read.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {
using Registry = detail::ComponentRegistry<Camera>;

// A perspective projection needs a near plane in front of the camera; the rays also rely on it for
// a direction that is not zero.
constexpr float kMinNearPerspective = 1e-4f;
// Keeps far minus near, a divisor in both projections, away from zero.
constexpr float kMinDepthRange = 1e-3f;
constexpr float kMinOrthographicSize = 1e-5f;
constexpr float kMinW = 1e-20f;  // keeps the divide finite for points on the camera plane
}  // namespace

// --- lookups ---------------------------------------------------------------------------------------

Camera* Camera::Main() noexcept {
    for (Camera* camera : Registry::All()) {
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::span<Camera* const> Camera::AllCameras() noexcept { return Registry::All(); }

void Camera::OnEnable() { Registry::Add(this); }
void Camera::OnDisable() { Registry::Remove(this); }
// Covers a camera destroyed without being disabled, whose pointer would otherwise stay in the
// registry.
Camera::~Camera() { Registry::Remove(this); }

float Camera::UsableFieldOfView(float degrees) noexcept {
    return std::isfinite(degrees) ? Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView) : kDefaultFieldOfView;
}

// --- shape -----------------------------------------------------------------------------------------

Camera::ViewportRect Camera::PixelRect() const noexcept {
    const auto screenWidth = static_cast<float>(Screen::Width());
    const auto screenHeight = static_cast<float>(Screen::Height());
    const float x = Mathf::Clamp01(rect.x);
    const float y = Mathf::Clamp01(rect.y);
    // The size is limited to what is left beyond the origin. On a screen 800 wide, x 0.75 and
    // width 0.5 give a start at 600 and a width of 200.
    const float width = Mathf::Clamp(rect.width, 0.0f, 1.0f - x);
    const float height = Mathf::Clamp(rect.height, 0.0f, 1.0f - y);
    // The one-pixel minimum keeps Aspect and ScreenToViewportPoint from dividing by zero.
    return ViewportRect{x * screenWidth, y * screenHeight, std::max(1.0f, width * screenWidth),
                        std::max(1.0f, height * screenHeight)};
}

float Camera::Aspect() const noexcept {
    if (aspectOverride_) return *aspectOverride_;
    const ViewportRect pixels = PixelRect();
    return pixels.width / pixels.height;
}

void Camera::SetAspect(float aspect) noexcept {
    // NaN fails the comparison and infinity the second test, so both drop the override just as
    // zero does.
    if (aspect > 0.0f && std::isfinite(aspect)) {
        aspectOverride_ = aspect;
    } else {
        aspectOverride_.reset();
    }
}

Camera::Frustum Camera::UsedFrustum() const noexcept {
    Frustum f{};
    f.tanHalfFov = std::tan(UsableFieldOfView(fieldOfView) * 0.5f * Mathf::kDeg2Rad);
    // A negative size acts like its positive value, so -5 gives a half height of 5 and no flipped
    // picture.
    f.halfHeight = std::max(std::fabs(orthographicSize), kMinOrthographicSize);
    f.aspect = Aspect();
    // Orthographic projection does not divide by depth, so its near plane may be zero or lie
    // behind the camera.
    f.nearPlane = orthographic ? nearClipPlane : std::max(nearClipPlane, kMinNearPerspective);
    // Uses the corrected near plane, so it must come after it: near 0.3 with far 0.1 gives a far
    // plane of 0.301.
    f.farPlane = std::max(farClipPlane, f.nearPlane + kMinDepthRange);
    return f;
}

// --- matrices --------------------------------------------------------------------------------------

Mat4 Camera::ViewMatrix() const noexcept {
    const Transform& t = GetTransform();
    // Inverse of the camera's rotation and translation: R^T (p - position).
    const glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(Quaternion::Normalize(t.Rotation())));
    Mat4 view(inverseRotation);
    view[3] = Vec4(-(inverseRotation * t.Position()), 1.0f);
    return view;
}

Mat4 Camera::ProjectionMatrix() const noexcept {
    const Frustum f = UsedFrustum();
    if (orthographic) {
        const float halfWidth = f.halfHeight * f.aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -f.halfHeight, f.halfHeight, f.nearPlane, f.farPlane);
    }
    // glm takes the full angle, so the half-angle tangent is turned back into degrees of opening
    // expressed in radians.
    return glm::perspectiveLH_NO(2.0f * std::atan(f.tanHalfFov), f.aspect, f.nearPlane, f.farPlane);
}

// --- conversions -----------------------------------------------------------------------------------

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const noexcept {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    // The sign is kept so that a point just behind the camera plane does not jump to the front
    // side.
    if (std::fabs(w) < kMinW) w = std::copysign(kMinW, w);
    // The depth comes from camera space, not from clip space, which is what lets
    // ViewportToWorldPoint undo this conversion.
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const noexcept {
    const Frustum f = UsedFrustum();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const float along = viewport.z;
    // In perspective the visible height grows with depth: at 60 degrees and depth 10 the half
    // height is about 5.77, so viewport (0.5, 1) lands 5.77 above the axis. At depth 0 all points
    // fall on the camera position.
    const float halfHeight = orthographic ? f.halfHeight : along * f.tanHalfFov;
    const Vec3 local(ndcX * halfHeight * f.aspect, ndcY * halfHeight, along);
    const Transform& t = GetTransform();
    return t.Position() + Quaternion::Normalize(t.Rotation()) * local;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const noexcept {
    const ViewportRect pixels = PixelRect();
    return Vec3(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const noexcept {
    const ViewportRect pixels = PixelRect();
    // Exact reverse of ViewportToScreenPoint: with a rect starting at 600 and 200 wide, screen x
    // 700 gives 0.5.
    return Vec3((screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const noexcept {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const noexcept {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const noexcept {
    const Frustum f = UsedFrustum();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const Transform& t = GetTransform();
    const Quat rotation = Quaternion::Normalize(t.Rotation());
    if (orthographic) {
        const Vec3 local(ndcX * f.halfHeight * f.aspect, ndcY * f.halfHeight, f.nearPlane);
        // Orthographic rays are parallel, so the viewport point moves only the start.
        return Ray(t.Position() + rotation * local, rotation * Vec3(0.0f, 0.0f, 1.0f));
    }
    const float halfHeight = f.nearPlane * f.tanHalfFov;
    const Vec3 local(ndcX * halfHeight * f.aspect, ndcY * halfHeight, f.nearPlane);
    // The offset from the camera to the near-plane point serves as both start and direction, since
    // perspective rays spread from the camera position.
    return Ray(t.Position() + rotation * local, rotation * local);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const noexcept {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// --- field of view helpers -------------------------------------------------------------------------

float Camera::VerticalToHorizontalFieldOfView(float verticalDegrees, float aspect) noexcept {
    // The aspect scales the tangent of the half angle, not the angle: 90 degrees at aspect 2 gives
    // about 126.9, not 180.
    return 2.0f * std::atan(std::tan(verticalDegrees * 0.5f * Mathf::kDeg2Rad) * aspect) * Mathf::kRad2Deg;
}

float Camera::HorizontalToVerticalFieldOfView(float horizontalDegrees, float aspect) noexcept {
    if (aspect <= 0.0f) return 0.0f;
    return 2.0f * std::atan(std::tan(horizontalDegrees * 0.5f * Mathf::kDeg2Rad) / aspect) * Mathf::kRad2Deg;
}

}  // namespace hl
