#include "camera/PositionCamera.h"

#include <cmath>
#include <string>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

using hl::Mathf;

namespace {
constexpr float kFovDelay = 1.0f;  // seconds after waking
}  // namespace

void PositionCamera::Awake() {
    cam = GetComponent<hl::Camera>();
    if (Projection == ProjectionType::Ortho) {
        Aurtho();
    } else if (Projection == ProjectionType::Perspective) {
        Perspective();
    } else if (Projection == ProjectionType::Fov) {
        Invoke("fov", kFovDelay);
    }
}

const hl::Operation* PositionCamera::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&PositionCamera::fov>("fov"),
                                             hl::Op<&PositionCamera::Awake>("Awake")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}

void PositionCamera::Perspective() {
    const hl::Camera* main = hl::Camera::Main();
    if (main == nullptr) {
        hl::Debug::LogWarning("PositionCamera on '" + GetGameObject().name + "': no main camera to fit with");
        return;
    }
    const float height = DesireWidth / static_cast<float>(hl::Screen::Width()) * static_cast<float>(hl::Screen::Height());
    const float distance = height / (2.0f * std::tan(main->fieldOfView * 0.5f * Mathf::kDeg2Rad));
    hl::Transform& self = GetTransform();
    const hl::Transform* parent = self.Parent();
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
    const float ratio = static_cast<float>(hl::Screen::Height()) / static_cast<float>(hl::Screen::Width());
    camera->fieldOfView = 2.0f * std::atan(std::tan(DesireWidth * 0.5f * Mathf::kDeg2Rad) * ratio) * Mathf::kRad2Deg;
}

float PositionCamera::OrthographicSizeFor(float width, int screenWidth, int screenHeight) noexcept {
    if (screenWidth <= 0 || screenHeight <= 0) return width * 0.5f;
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
