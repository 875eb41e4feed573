#include "platform/core/GameObject.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hl {

namespace {
// Truncates the walk list back to where a walk began, however the walk ends.
class WalkMark {
public:
    explicit WalkMark(std::vector<Ref<Object>>& walk) noexcept : walk_(walk), base_(walk.size()) {}
    ~WalkMark() { walk_.erase(walk_.begin() + static_cast<std::ptrdiff_t>(base_), walk_.end()); }
    WalkMark(const WalkMark&) = delete;
    WalkMark& operator=(const WalkMark&) = delete;
    [[nodiscard]] std::size_t Base() const noexcept { return base_; }

private:
    std::vector<Ref<Object>>& walk_;
    std::size_t base_;
};
}  // namespace

GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {}

GameObject::~GameObject() {
    // Components go in reverse order of attachment; each invalidates its handles as it dies.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) { return Engine::Current().CreateObject(std::move(name), parent); }

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbackMask) {
    Component& c = *component;
    c.gameObject_ = this;
    c.callbackMask_ = callbackMask;
    components_.push_back(std::move(component));
    if (&c != transform_) engine_->Enliven(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->Parent();
    UpdateActiveInHierarchy(parent == nullptr || parent->GetGameObject().activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_ || destroyPending_) return;
    activeInHierarchy_ = now;
    // Parents before children, components in the order they were added. The callbacks may destroy,
    // add or move components and children, this object included, so the walk goes over handles
    // taken beforehand. What is added meanwhile was brought up to date as it was added.
    Engine& engine = *engine_;
    const Ref<GameObject> self(this);
    const auto interrupted = [&] {
        // Destroyed, or a callback flipped the object back: that call handled the rest.
        return !self || destroyPending_ || activeInHierarchy_ != now;
    };
    {
        const WalkMark mark(engine.walk_);
        for (const auto& c : components_) {
            if (c.get() != transform_) engine.walk_.emplace_back(c.get());
        }
        const std::size_t end = engine.walk_.size();
        for (std::size_t i = mark.Base(); i < end; ++i) {
            auto* c = static_cast<Component*>(engine.walk_[i].Get());
            if (c == nullptr) continue;
            if (now) {
                engine.Enliven(*c);
            } else {
                engine.Deaden(*c, true);
            }
            if (interrupted()) return;
        }
    }
    const WalkMark mark(engine.walk_);
    for (Transform* child : transform_->children_) engine.walk_.emplace_back(&child->GetGameObject());
    const std::size_t end = engine.walk_.size();
    for (std::size_t i = mark.Base(); i < end; ++i) {
        auto* child = static_cast<GameObject*>(engine.walk_[i].Get());
        // A child moved elsewhere meanwhile took its new parent's state when it moved.
        if (child == nullptr || child->transform_->parent_ != transform_) continue;
        child->UpdateActiveInHierarchy(activeInHierarchy_);
        if (interrupted()) return;
    }
}

bool GameObject::SurvivesSceneLoad() const noexcept {
    return const_cast<GameObject*>(this)->GetTransform().Root().GetGameObject().dontDestroyOnLoad_;
}

void GameObject::SendMessage(std::string_view operation, const OpArg& arg) {
    // A receiver may destroy its siblings or the object itself at once: walk handles taken beforehand.
    Engine& engine = *engine_;
    const Ref<GameObject> self(this);
    const WalkMark mark(engine.walk_);
    for (const auto& c : components_) engine.walk_.emplace_back(c.get());
    const std::size_t end = engine.walk_.size();
    bool found = false;
    for (std::size_t i = mark.Base(); i < end; ++i) {
        auto* c = static_cast<Component*>(engine.walk_[i].Get());
        if (c == nullptr) continue;
        if (const Operation* op = c->FindOperation(operation)) {
            found = true;
            op->invoke(*c, arg);
            if (!self) return;
        }
    }
    if (!found) Debug::LogWarning("message \"" + std::string(operation) + "\" has no receiver on object \"" + name + "\"");
}

GameObject* GameObject::Find(std::string_view objectName) noexcept {
    for (const auto& g : Engine::Current().objects_) {
        if (g->activeInHierarchy_ && !g->destroyPending_ && g->name == objectName) return g.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) noexcept {
    for (const auto& g : Engine::Current().objects_) {
        if (g->activeInHierarchy_ && !g->destroyPending_ && g->tag == t) return g.get();
    }
    return nullptr;
}

void GameObject::FindGameObjectsWithTag(std::string_view t, std::vector<GameObject*>& out) {
    for (const auto& g : Engine::Current().objects_) {
        if (g->activeInHierarchy_ && !g->destroyPending_ && g->tag == t) out.push_back(g.get());
    }
}

}  // namespace hl
