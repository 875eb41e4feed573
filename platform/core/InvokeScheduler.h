#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Operation.h"

namespace hl {

class Component;

// Delayed and repeating calls of a component's own operations, in game time. A call is cleared (or
// rescheduled, when repeating) before its target runs, so the target may schedule itself again.
class InvokeScheduler {
public:
    InvokeScheduler();

    // False (and one log line) when the target's class has no operation of that name.
    bool Schedule(Component& target, std::string_view operation, double now, float delay, float repeatRate);
    void Cancel(const Component& target) noexcept;
    void Cancel(const Component& target, std::string_view operation) noexcept;
    [[nodiscard]] bool IsPending(const Component& target) const noexcept;
    [[nodiscard]] bool IsPending(const Component& target, std::string_view operation) const noexcept;
    void Clear() noexcept { entries_.clear(); }

    // Runs every call due at `now`, earliest first (ties in scheduling order). Each entry runs at most
    // once per frame; a repeating call that fell behind catches up over the next frames.
    void RunDue(double now);

    [[nodiscard]] std::size_t PendingCount() const noexcept;

private:
    struct Entry {
        Component* target;
        const Operation* op;
        double due;
        float repeat;  // < 0: a single call
        std::uint64_t order;
        bool dead;
    };
    std::vector<Entry> entries_;
    std::vector<std::size_t> dueNow_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace hl
