#pragma once

#include <optional>
#include <span>

#include "platform/math/Color.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace hl {

// A view into the scene, placed by its object's transform: the camera sits at the transform's
// position and looks along its +z (Forward), with +y (Up) up and +x (Right) to the right.
//
// Matrix conventions
// ------------------
// ViewMatrix() takes world space to camera space. Camera space is left-handed like the world:
// +x right, +y up, +z forward (a point in front of the camera has positive z, which is its depth).
// The transform's scale is ignored, so a scaled parent never distorts the view.
//
// ProjectionMatrix() takes camera space to OpenGL clip space: after the divide by w, x and y are in
// [-1, 1] with +x right and +y up, and z is in [-1, 1] with the near plane at -1 and the far plane
// at +1; w equals the camera-space depth (perspective) or 1 (orthographic). These are glm's
// perspectiveLH_NO and orthoLH_NO. So a renderer on OpenGL uses
//     gl_Position = Projection * View * Model * vec4(position, 1)
// with no further flip: depth test GL_LESS against a depth cleared to 1, glViewport at PixelRect()
// (and glScissor there while clearing, since glClear ignores the viewport), and glFrontFace(GL_CW)
// with back faces culled, because meshes wind clockwise seen from outside.
//
// Coordinates
// -----------
// Viewport: (0, 0) is the bottom left and (1, 1) the top right of this camera's rect.
// Screen: pixels of the whole screen, origin bottom left, (Screen::Width(), Screen::Height()) top
// right. In both, the z component is the depth along the camera's forward axis in world units
// (not the straight-line distance); z <= 0 means the point is beside or behind the camera and its
// x, y then carry no meaning.
class Camera final : public Component {
public:
    // What fills the rect before the scene is drawn.
    enum class ClearMode {
        Sky,         // the RenderSettings sky (solid or gradient)
        SolidColor,  // backgroundColor
        DepthOnly,   // keep the colour drawn by earlier cameras, clear the depth
        Nothing,     // keep colour and depth
    };

    // Part of the screen the camera draws into, as fractions of the screen (0..1).
    struct ViewportRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
    };

    // The vertical field of view the camera draws with, whatever fieldOfView holds: clamped to
    // [kMinFieldOfView, kMaxFieldOfView] degrees, and kDefaultFieldOfView for NaN or infinity.
    static constexpr float kMinFieldOfView = 0.01f;
    static constexpr float kMaxFieldOfView = 179.0f;
    static constexpr float kDefaultFieldOfView = 60.0f;
    [[nodiscard]] static float UsableFieldOfView(float degrees) noexcept;

    // --- settings ---
    bool orthographic = false;
    float fieldOfView = kDefaultFieldOfView;  // vertical, degrees; used as UsableFieldOfView gives it
    float orthographicSize = 5.0f;   // half the vertical extent, world units
    float nearClipPlane = 0.3f;      // world units, > 0
    float farClipPlane = 1000.0f;    // world units, > near
    ViewportRect rect;               // fractions of the screen
    float depth = 0.0f;              // drawing order: lower depth draws first
    ClearMode clearMode = ClearMode::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // for ClearMode::SolidColor

    // --- lookups ---
    // The earliest-enabled active camera whose object is tagged "MainCamera"; nullptr when none.
    [[nodiscard]] static Camera* Main() noexcept;
    // Every enabled camera of active objects, in the order they were enabled (sort by depth to draw).
    [[nodiscard]] static std::span<Camera* const> AllCameras() noexcept;

    // --- shape ---
    // Width / height of the pixel rect, unless SetAspect has fixed it.
    [[nodiscard]] float Aspect() const noexcept;
    void SetAspect(float aspect) noexcept;  // a value <= 0 resets
    void ResetAspect() noexcept { aspectOverride_.reset(); }
    // The rect in screen pixels (origin bottom left), at least one pixel each way.
    [[nodiscard]] ViewportRect PixelRect() const noexcept;
    [[nodiscard]] float PixelWidth() const noexcept { return PixelRect().width; }
    [[nodiscard]] float PixelHeight() const noexcept { return PixelRect().height; }

    // --- matrices (see the conventions above) ---
    [[nodiscard]] Mat4 ViewMatrix() const noexcept;
    [[nodiscard]] Mat4 ProjectionMatrix() const noexcept;
    [[nodiscard]] Mat4 ViewProjectionMatrix() const noexcept { return ProjectionMatrix() * ViewMatrix(); }

    // --- conversions ---
    [[nodiscard]] Vec3 WorldToViewportPoint(const Vec3& world) const noexcept;
    [[nodiscard]] Vec3 ViewportToWorldPoint(const Vec3& viewport) const noexcept;
    [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world) const noexcept;
    [[nodiscard]] Vec3 ScreenToWorldPoint(const Vec3& screen) const noexcept;
    [[nodiscard]] Vec3 ViewportToScreenPoint(const Vec3& viewport) const noexcept;
    [[nodiscard]] Vec3 ScreenToViewportPoint(const Vec3& screen) const noexcept;
    // A ray from the near plane through the point (z is ignored); its direction is unit length.
    // Through the centre of the viewport it runs along the camera's forward.
    [[nodiscard]] Ray ViewportPointToRay(const Vec3& viewport) const noexcept;
    [[nodiscard]] Ray ScreenPointToRay(const Vec3& screen) const noexcept;

    // --- field of view helpers (degrees) ---
    [[nodiscard]] static float VerticalToHorizontalFieldOfView(float verticalDegrees, float aspect) noexcept;
    [[nodiscard]] static float HorizontalToVerticalFieldOfView(float horizontalDegrees, float aspect) noexcept;

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    // The settings as used: field of view, sizes and planes kept in a range that gives a finite,
    // invertible projection.
    struct Frustum {
        float tanHalfFov;  // perspective
        float halfHeight;  // orthographic
        float aspect;
        float nearPlane;
        float farPlane;
    };
    [[nodiscard]] Frustum UsedFrustum() const noexcept;

    std::optional<float> aspectOverride_;
};

}  // namespace hl
