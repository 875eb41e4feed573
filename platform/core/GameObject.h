/*
 * Defines a scene node that owns its components and sits in the tree through its transform.
 * AddComponent builds a component and hands it to Attach, which links it to this object before the
 * engine may wake it. Typed searches scan the component list with dynamic_cast, then follow
 * transforms down to children or up to parents. SetActive changes the object's own flag; the
 * effective flag, worked out from it and the parent's, decides what the static finds see and, by
 * default, what the subtree and parent searches see.
 */
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Operation.h"
#include "platform/core/Transform.h"

namespace hl {

class Engine;

// A node of the scene tree: a name, a tag, an active flag, a transform and components.
class GameObject final : public Object {
public:
    // Creates an object in the running engine's scene, optionally under a parent (local pose kept).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    // Need not be unique: Find returns the first active match in the engine's object order.
    std::string name;
    std::string tag = "Untagged";

    [[nodiscard]] Transform& GetTransform() const noexcept { return *transform_; }

    [[nodiscard]] bool ActiveSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    // Waking, enabling and disabling of the whole subtree follow from here.
    void SetActive(bool active);
    [[nodiscard]] bool CompareTag(std::string_view t) const noexcept { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    [[nodiscard]] T* GetComponent() const noexcept;
    // Appends to `out` without clearing it, so results of several calls can be gathered in one
    // vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Self first, then children depth-first in order.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const noexcept;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const noexcept;

    // Calls the named operation on every component of this object that has it (animation events).
    void SendMessage(std::string_view operation, const OpArg& arg = {});

    // Adding or removing a component can invalidate iterators into this list, so don't hold them
    // across calls that may run callbacks.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const noexcept { return components_; }
    [[nodiscard]] bool IsDestroyPending() const noexcept { return destroyPending_; }
    // Reads the flag of the root object only; one set on a child has no effect here.
    [[nodiscard]] bool SurvivesSceneLoad() const noexcept;

    // --- finding -----------------------------------------------------------------------------
    [[nodiscard]] static GameObject* Find(std::string_view name) noexcept;  // active objects only
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag) noexcept;
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(Engine& engine, std::string objectName);
    void Attach(std::unique_ptr<Component> component, std::uint8_t callbackMask);
    void UpdateActiveInHierarchy(bool parentActive);

    Engine* engine_;
    // Not owned through this pointer. The constructor leaves it null, and it must be set before
    // GetTransform or SetActive, which dereference it.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // The object's own switch. With an inactive parent, SetActive(true) sets this but
    // activeInHierarchy_ stays false, so no component is enlivened.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Once set, the static finds skip the object and its active state no longer changes.
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
};

// --- templates ---------------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    // The callback mask is worked out here, while the concrete type T is still known; Attach sees
    // only a Component.
    Attach(std::move(component), detail::CallbackMaskOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const noexcept {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const noexcept {
    // An inactive object hides its whole subtree, so the search need not go down to the children.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children()) {
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->Children()) {
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const noexcept {
    for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
        const GameObject& g = t->GetGameObject();
        // Skips this object but keeps climbing: an object switched off itself can still have an
        // active parent whose component is found.
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (T* c = g.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
// Has no includeInactive option, so components on inactive objects are passed over, even those on
// the caller's own object.
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace hl
