#include "platform/core/EventList.h"

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace hl {

void EventList::Bind(Component* target, std::string operation, OpArg arg) {
    bindings_.push_back({Ref<Component>(target), std::move(operation), std::move(arg)});
}

void EventList::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::make_shared<const std::function<void()>>(std::move(listener)));
}

void EventList::RemoveAllListeners() noexcept {
    listeners_.clear();
    ++removals_;
}

void EventList::Invoke() const {
    // By index throughout: what runs may add entries, and the lists may grow under the walk.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Component* target = bindings_[i].target.Get();
        if (target == nullptr) continue;
        target->CallOperation(bindings_[i].operation, bindings_[i].arg);
    }
    const std::uint64_t removals = removals_;
    for (std::size_t i = 0; i < listeners_.size() && removals_ == removals; ++i) {
        const std::shared_ptr<const std::function<void()>> listener = listeners_[i];
        (*listener)();
    }
}

}  // namespace hl
