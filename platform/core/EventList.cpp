/*
 * Resolves operation names to pointers when a call is wired, then fires the stored bindings
 * followed by the listeners added by code. Bind does the lookup once, so Invoke only has to check
 * that each target still lives before calling through the pointer. RemoveAllListeners and Invoke
 * share a removal counter, which tells a running call that its listeners were cleared.
 */
#include "platform/core/EventList.h"

#include <cassert>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace hl {

void EventList::Bind(Component* target, std::string_view operation, OpArg arg) {
    if (target == nullptr) {
        Debug::LogError("cannot bind an event list to operation \"" + std::string(operation) + "\" of no object");
        assert(false && "an event list binding has no target (see the error logged)");
        return;
    }
    const Operation* op = target->FindOperation(operation);
    if (op == nullptr) {
        Debug::LogError("cannot bind an event list to operation \"" + std::string(operation) + "\": object \"" +
                        target->GetGameObject().name + "\" has no such operation");
        assert(false && "an event list binds an operation its target does not have (see the error logged)");
        return;
    }
    bindings_.push_back({Ref<Component>(target), op, std::move(arg)});
}

void EventList::AddListener(std::function<void()> listener) {
    // An empty function is dropped here, since calling it in Invoke would throw
    // std::bad_function_call.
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
        bindings_[i].operation->invoke(*target, bindings_[i].arg);
    }
    // The size alone can't reveal a clear: if the first of three listeners clears the list and
    // adds two, index 1 is valid again, but the changed count still ends the loop.
    const std::uint64_t removals = removals_;
    for (std::size_t i = 0; i < listeners_.size() && removals_ == removals; ++i) {
        const std::shared_ptr<const std::function<void()>> listener = listeners_[i];
        (*listener)();
    }
}

}  // namespace hl
