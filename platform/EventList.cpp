#include "platform/EventList.h"

#include "platform/Component.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace hl {

void EventList::Bind(Component* target, std::string operation, OpArg arg) {
    bindings_.push_back({Ref<Component>(target), std::move(operation), std::move(arg)});
}

void EventList::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void EventList::Invoke() const {
    for (const Binding& b : bindings_) {
        Component* target = b.target.Get();
        if (target == nullptr) continue;
        target->CallOperation(b.operation, b.arg);
    }
    // By index: a listener may add another, which then runs in this same call.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
}

}  // namespace hl
