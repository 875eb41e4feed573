#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace hl::detail {

// The live instances of one component class, in the order they were enabled, for renderers that
// draw every camera, light or mesh without walking the scene. Components add themselves in
// OnEnable and leave in OnDisable (and, as a safety net, in their destructor).
// NOTE: do not enable or disable a component of the class while walking All().
template <class T>
class ComponentRegistry {
public:
    static void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        if (items_.capacity() == 0) items_.reserve(kInitialCapacity);
        items_.push_back(item);
    }
    static void Remove(T* item) noexcept {
        // Keeps the order, so drawing order and "first found" stay stable.
        if (auto it = std::find(items_.begin(), items_.end(), item); it != items_.end()) items_.erase(it);
    }
    [[nodiscard]] static std::span<T* const> All() noexcept { return {items_.data(), items_.size()}; }

private:
    static constexpr std::size_t kInitialCapacity = 64;
    static inline std::vector<T*> items_;
};

}  // namespace hl::detail
