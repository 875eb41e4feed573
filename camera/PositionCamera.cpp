/*
 * Fits DesireWidth to the shape of the screen by one of three routes, picked from Projection in
 * Awake. Perspective moves this object but reads the field of view of the main camera; Aurtho
 * writes the main camera's orthographic size; fov, invoked by name after a delay, writes the field
 * of view of the camera on this object. Awake has to run before fov, because it fills cam. A
 * missing camera ends the fit with a warning and no change.
 */
#include "camera/PositionCamera.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

using hl::Mathf;

namespace {
constexpr float kFovDelay = 1.0f;  // seconds after waking

// %g gives up to six significant digits without trailing zeros, so 179 prints as "179". Non-finite
// values print as short text such as "inf" or "nan", which the warnings below rely on.
std::string Degrees(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// "0.01..179", the range the renderer draws with.
std::string FieldOfViewRange() {
    return Degrees(hl::Camera::kMinFieldOfView) + ".." + Degrees(hl::Camera::kMaxFieldOfView);
}
}  // namespace

void PositionCamera::Awake() {
    cam = GetComponent<hl::Camera>();
    if (Projection == ProjectionType::Ortho) {
        Aurtho();
    } else if (Projection == ProjectionType::Perspective) {
        Perspective();
    } else if (Projection == ProjectionType::Fov) {
        // The other two fits run within Awake; this one leaves the camera's field of view alone
        // until the delay has passed.
        Invoke("fov", kFovDelay);
    }
}

const hl::Operation* PositionCamera::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&PositionCamera::fov>("fov"),
                                             hl::Op<&PositionCamera::Awake>("Awake")};
    // The class's own names are tried first and the rest go to the base class. The "fov" entry
    // matches the name Awake passes to Invoke, so the two must change together.
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}

void PositionCamera::Perspective() {
    const hl::Camera* main = hl::Camera::Main();
    if (main == nullptr) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': no main camera to fit with");
        return;
    }
    // NaN or infinity would carry through height and distance into the object's position.
    if (!std::isfinite(DesireWidth)) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': DesireWidth " + Degrees(DesireWidth) +
                              " is no width to fit; the camera stays where it is");
        return;
    }
    // The angle the renderer will draw with, so the fit matches the picture (and a field of view of
    // 0 does not put the camera at infinity).
    const float fieldOfView = hl::Camera::UsableFieldOfView(main->fieldOfView);
    // Written as a negated equality so that a NaN field of view, which equals nothing, is reported
    // too.
    if (!(fieldOfView == main->fieldOfView)) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': the main camera's field of view " +
                              Degrees(main->fieldOfView) + " is outside " + FieldOfViewRange() +
                              " degrees; fitting with " + Degrees(fieldOfView) + ", as it is drawn");
    }
    // The visible height that goes with the width: 9 across a 1080 by 1920 screen gives 16.
    const float height = DesireWidth / static_cast<float>(hl::Screen::Width()) * static_cast<float>(hl::Screen::Height());
    // Half the height over the tangent of half the angle: a height of 16 at 60 degrees gives 8 /
    // 0.577, about 13.9 units.
    const float distance = height / (2.0f * std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad));
    hl::Transform& self = GetTransform();
    const hl::Transform* parent = self.Parent();
    // Without a parent the object is fitted to the world origin.
    const hl::Vec3 anchor = parent != nullptr ? parent->Position() : hl::Vec3(0.0f);
    NewPosition = anchor - self.Forward() * distance;
    self.SetPosition(NewPosition);
    // The height above the parent goes back to 0 in the parent's frame.
    const hl::Vec3 local = self.LocalPosition();
    self.SetLocalPosition(hl::Vec3(local.x, 0.0f, local.z));
}

void PositionCamera::fov() {
    hl::Camera* camera = cam.Get();
    if (camera == nullptr) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': no camera on this object for the Fov fit");
        return;
    }
    if (!std::isfinite(DesireWidth)) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': DesireWidth " + Degrees(DesireWidth) +
                              " is no field of view; the camera keeps its own");
        return;
    }
    // A horizontal angle of 180 or more has no vertical one (its tangent turns negative).
    const float across = Mathf::Clamp(DesireWidth, hl::Camera::kMinFieldOfView, hl::Camera::kMaxFieldOfView);
    const float ratio = static_cast<float>(hl::Screen::Height()) / static_cast<float>(hl::Screen::Width());
    // The tangents of the half angles scale with the screen's sides, the angles themselves do not:
    // 60 across on 1920 by 1080 gives 2 * atan(0.577 * 0.5625), about 36 degrees.
    const float vertical = 2.0f * std::atan(std::tan(across * 0.5f * Mathf::kDeg2Rad) * ratio) * Mathf::kRad2Deg;
    camera->fieldOfView = hl::Camera::UsableFieldOfView(vertical);
    // Either limit may have acted. A DesireWidth of 200 is reported even when the vertical angle
    // that follows from its clamped value is in range.
    if (across != DesireWidth || camera->fieldOfView != vertical) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': the field of view " +
                              Degrees(DesireWidth) + " across gives " + Degrees(vertical) + " up and down, outside " +
                              FieldOfViewRange() + " degrees; using " + Degrees(camera->fieldOfView));
    }
}

float PositionCamera::OrthographicSizeFor(float width, int screenWidth, int screenHeight) noexcept {
    // A screen without a positive size is treated as square, which also avoids dividing by zero.
    if (screenWidth <= 0 || screenHeight <= 0) return width * 0.5f;
    // 9 across 1080 by 1920 gives 9 * 1920 / 2160 = 8.
    return width * static_cast<float>(screenHeight) / (2.0f * static_cast<float>(screenWidth));
}

void PositionCamera::Aurtho() {
    hl::Camera* main = hl::Camera::Main();
    if (main == nullptr) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': no main camera to fit with");
        return;
    }
    main->orthographicSize = OrthographicSizeFor(DesireWidth, hl::Screen::Width(), hl::Screen::Height());
}
