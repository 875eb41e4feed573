/*
 * Runs the view-edge fit kPasses times within one call; each pass measures from the field of view
 * the previous one left, so later passes can correct the earlier ones.
 */
#include "camera/SetCamFov.h"

#include "camera/ExtensionMethods.h"
#include "platform/render/Camera.h"
#include "platform/core/Transform.h"

void SetCamFov::Start() {
    for (int pass = 0; pass < kPasses; ++pass) ExtensionMethods::SetDynamicFov(playerCam.Get(), targetObj.Get(), kMinFov, kMaxFov);
}

const hl::Operation* SetCamFov::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&SetCamFov::Start>("Start")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
