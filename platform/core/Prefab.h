#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/math/Math.h"

namespace hl {

class GameObject;
class Transform;

// A template of an object tree: building it makes a fresh copy and returns its root. The copy is
// built in the running engine inside a build scope, so its objects wake once it is complete.
class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    Prefab() = default;
    Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    explicit operator bool() const noexcept { return static_cast<bool>(build_); }

    // A copy under `parent` with the local pose the template gives it.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // A copy under `parent` placed at a world pose.
    GameObject* Instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder build_;
};

}  // namespace hl
