#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Operation.h"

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
    void RemoveAllListeners() noexcept;

    // Calls every bound operation (targets that died are skipped), then every listener. A binding
    // whose operation the target does not have is a wiring error and is logged. A listener may add
    // listeners, which run in the same call, or remove them all, which ends the call after it.
    void Invoke() const;

    [[nodiscard]] const std::vector<Binding>& Bindings() const noexcept { return bindings_; }
    [[nodiscard]] std::size_t ListenerCount() const noexcept { return listeners_.size(); }

private:
    std::vector<Binding> bindings_;
    // Shared so that a listener that removes every listener, itself included, lives until it returns.
    std::vector<std::shared_ptr<const std::function<void()>>> listeners_;
    std::uint64_t removals_ = 0;  // RemoveAllListeners calls so far
};

}  // namespace hl
