/*
 * Works out the canvas scale from the current screen size on each call, and keeps the list of
 * enabled canvases that Live exposes. OnEnable adds a canvas to the list; OnDisable and the
 * destructor both take it out, so no destroyed canvas stays listed.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

namespace hl {

namespace {
constexpr std::size_t kInitialCanvasCapacity = 32;
std::vector<Canvas*> gLive;
}  // namespace

float Canvas::ScaleFactor() const noexcept {
    const float refW = referenceResolution.x > 0.0f ? referenceResolution.x : 1.0f;
    const float refH = referenceResolution.y > 0.0f ? referenceResolution.y : 1.0f;
    const float sx = static_cast<float>(Screen::Width()) / refW;
    const float sy = static_cast<float>(Screen::Height()) / refH;
    switch (scaleMode) {
        case ScaleMode::Match: {
            const float m = std::isnan(match) ? 1.0f : Mathf::Clamp01(match);
            // Blending logarithms makes opposite ratios cancel: sx 2 and sy 0.5 at m 0.5 give
            // exp2(0.5 - 0.5) = 1, where a plain average would give 1.25.
            return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
        }
        case ScaleMode::Fit: break;
    }
    return std::min(sx, sy);
}

Rect Canvas::ScreenRect() noexcept {
    return Rect{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

bool Canvas::IsRoot() const noexcept {
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

std::span<Canvas* const> Canvas::Live() noexcept { return {gLive.data(), gLive.size()}; }

void Canvas::OnEnable() {
    if (gLive.capacity() == 0) gLive.reserve(kInitialCanvasCapacity);
    // The search keeps a canvas from being listed twice if it is enabled again without a disable
    // between.
    if (std::find(gLive.begin(), gLive.end(), this) == gLive.end()) gLive.push_back(this);
}

void Canvas::OnDisable() { std::erase(gLive, this); }

Canvas::~Canvas() { std::erase(gLive, this); }

}  // namespace hl
