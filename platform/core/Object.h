#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace hl {

class Object;

namespace detail {
// Shared by an object and every handle to it; the object clears `target` when it dies, so handles
// read as empty afterwards without owning the object.
struct LifeBlock {
    Object* target = nullptr;
};
}  // namespace detail

// Base of scene objects and components: identity and the life block behind weak handles.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] std::uint64_t InstanceId() const noexcept { return id_; }
    [[nodiscard]] const std::shared_ptr<detail::LifeBlock>& Life() const noexcept { return life_; }

protected:
    // From here on every handle to this object reads as empty.
    void Invalidate() noexcept { life_->target = nullptr; }

private:
    std::shared_ptr<detail::LifeBlock> life_;
    std::uint64_t id_;
};

// A weak handle: empty once its target is destroyed. Copying it never allocates.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) : life_(target ? target->Life() : nullptr) {}  // NOLINT(google-explicit-constructor)
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] T* Get() const noexcept {
        return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr;
    }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    operator T*() const noexcept { return Get(); }  // NOLINT(google-explicit-constructor)

    void Reset() noexcept { life_.reset(); }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }

private:
    std::shared_ptr<detail::LifeBlock> life_;
};

}  // namespace hl
