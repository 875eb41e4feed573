/*
 * Builds copies of a template by running its builder inside an engine build scope, or logs an
 * error and returns null without one.
 */
#include "platform/core/Prefab.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hl {

GameObject* Prefab::Instantiate(Transform* parent) const {
    if (!build_) {
        Debug::LogError("template \"" + name_ + "\" has nothing to build");
        return nullptr;
    }
    Engine::BuildScope scope(Engine::Current());
    return build_(parent);
}

GameObject* Prefab::Instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
    if (!build_) {
        Debug::LogError("template \"" + name_ + "\" has nothing to build");
        return nullptr;
    }
    Engine::BuildScope scope(Engine::Current());
    GameObject* root = build_(parent);
    // Set while the scope is still open, so the objects wake at their final pose.
    if (root != nullptr) root->GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

}  // namespace hl
