#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Operation.h"
#include "platform/core/Routine.h"

namespace hl {

class GameObject;
class Transform;
class Collider;
class Engine;

// The per-frame callbacks a component may override; only overriders are visited for each.
enum class Callback : std::uint8_t { Update, LateUpdate, FixedUpdate, OnGUI, OnDrawGizmos, Count };
inline constexpr std::size_t kCallbackCount = static_cast<std::size_t>(Callback::Count);

// A behaviour attached to a scene object. The engine calls the lifecycle operations at fixed moments
// of the frame (see Engine::Tick for the order). Game components keep the operation names of their
// design, which is why these are PascalCase.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const noexcept { return *gameObject_; }
    [[nodiscard]] Transform& GetTransform() const noexcept;

    [[nodiscard]] bool IsEnabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept;

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    // --- lifecycle ---------------------------------------------------------------------------
    virtual void Awake() {}  // once, the first time the object is active in the hierarchy
    virtual void OnEnable() {}
    virtual void Start() {}  // once, before the first Update
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnGUI() {}
    virtual void OnDrawGizmos() {}

    // --- operations by name ------------------------------------------------------------------
    // Each class lists what delayed calls, messages and event lists may call on it; a derived
    // class searches its own table first and then its base's.
    [[nodiscard]] virtual const Operation* FindOperation(std::string_view name) const noexcept;
    // Calls the named operation; false (and one log line) when this class has none of that name.
    bool CallOperation(std::string_view name, const OpArg& arg = {});

    // Delayed and repeating calls of an own operation, in game time; they survive disabling and end
    // with the component.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke() noexcept;
    void CancelInvoke(std::string_view operation) noexcept;
    [[nodiscard]] bool IsInvoking() const noexcept;
    [[nodiscard]] bool IsInvoking(std::string_view operation) const noexcept;

    // --- timed routines ----------------------------------------------------------------------
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id) noexcept;
    void StopAllCoroutines() noexcept;

private:
    friend class GameObject;
    friend class Engine;

    using ListSlots = std::array<std::int32_t, kCallbackCount>;
    // A component's place in each per-callback list of the engine; -1 where it is not listed.
    static constexpr ListSlots kUnlisted = [] {
        ListSlots slots{};
        slots.fill(-1);
        return slots;
    }();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool waking_ = false;  // inside its Awake: enabling waits until Awake has returned
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool dying_ = false;  // its own destruction has begun: it is never enabled again
    std::uint8_t callbackMask_ = 0;
    ListSlots listSlot_ = kUnlisted;
};

namespace detail {
// Which per-frame callbacks T overrides, found from the type of &T::Update and friends: a class
// that declares its own Update (or inherits one from a game base) has a member pointer of its own.
template <class T>
constexpr std::uint8_t CallbackMaskOf() {
    std::uint8_t mask = 0;
    auto bit = [&](Callback c) { mask = static_cast<std::uint8_t>(mask | (1u << static_cast<unsigned>(c))); };
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bit(Callback::Update);
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bit(Callback::LateUpdate);
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bit(Callback::FixedUpdate);
    if (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) bit(Callback::OnGUI);
    if (!std::is_same_v<decltype(&T::OnDrawGizmos), void (Component::*)()>) bit(Callback::OnDrawGizmos);
    return mask;
}
}  // namespace detail

}  // namespace hl
