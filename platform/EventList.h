#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Operation.h"

namespace hl {

// A list of calls wired in a scene (target component, operation name, optional argument) plus
// listeners added by code. Buttons, scene events and animation-driven hooks fire one.
class EventList {
public:
    struct Binding {
        Ref<Component> target;
        std::string operation;
        OpArg arg;
    };

    void Bind(Component* target, std::string operation, OpArg arg = {});
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() noexcept { listeners_.clear(); }

    // Calls every bound operation (targets that died are skipped), then every listener. A binding
    // whose operation the target does not have is a wiring error and is logged.
    void Invoke() const;

    [[nodiscard]] const std::vector<Binding>& Bindings() const noexcept { return bindings_; }
    [[nodiscard]] std::size_t ListenerCount() const noexcept { return listeners_.size(); }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace hl
