#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
        const Operation* operation;  // the target's, found when bound
        OpArg arg;
    };

    // Looks the operation up on the target now. No target, or a target without that operation, is a
    // wiring error: it is logged with the object's and the operation's names, asserts in debug
    // builds, and nothing is bound.
    void Bind(Component* target, std::string_view operation, OpArg arg = {});
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() noexcept;

    // Calls every bound operation (targets that died are skipped), then every listener. A listener
    // may add listeners, which run in the same call, or remove them all, which ends the call after it.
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
