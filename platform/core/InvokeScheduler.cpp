/*
 * Keeps a flat list of delayed calls and runs the due ones in time order. Schedule resolves the
 * operation name once and stores the result; RunDue picks the due entries, sorts their indices and
 * invokes them. Cancelling only marks entries dead, and RunDue erases them at its end, so indices
 * stay valid while targets schedule or cancel calls.
 */
#include "platform/core/InvokeScheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace hl {

InvokeScheduler::InvokeScheduler() {
    entries_.reserve(64);
    dueNow_.reserve(64);
}

bool InvokeScheduler::Schedule(Component& target, std::string_view operation, double now, float delay, float repeatRate) {
    const Operation* op = target.FindOperation(operation);
    if (op == nullptr) {
        Debug::LogError(std::string("no operation \"") + std::string(operation) + "\" to call later on object \"" +
                        target.GetGameObject().name + "\"");
        return false;
    }
    // A repeating call with no positive rate would run every frame forever; one frame is the floor.
    const float repeat = repeatRate < 0.0f ? -1.0f : std::max(repeatRate, 1e-6f);
    // A negative delay counts as zero: at now = 10, a delay of -2 gives due = 10. The entry holds
    // a raw pointer, so the target must be cancelled before it is destroyed.
    entries_.push_back({&target, op, now + std::max(0.0f, delay), repeat, nextOrder_++, false});
    return true;
}

void InvokeScheduler::Cancel(const Component& target) noexcept {
    for (Entry& e : entries_) {
        if (e.target == &target) e.dead = true;
    }
}

void InvokeScheduler::Cancel(const Component& target, std::string_view operation) noexcept {
    for (Entry& e : entries_) {
        if (e.target == &target && e.op->name == operation) e.dead = true;
    }
}

bool InvokeScheduler::IsPending(const Component& target) const noexcept {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.dead && e.target == &target; });
}

bool InvokeScheduler::IsPending(const Component& target, std::string_view operation) const noexcept {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.dead && e.target == &target && e.op->name == operation; });
}

std::size_t InvokeScheduler::PendingCount() const noexcept {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void InvokeScheduler::RunDue(double now) {
    dueNow_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].dead && entries_[i].due <= now) dueNow_.push_back(i);
    }
    // Sorts indices, not entries, so the list keeps its layout; `order` settles equal due times,
    // which std::sort alone would leave unspecified.
    std::sort(dueNow_.begin(), dueNow_.end(), [this](std::size_t a, std::size_t b) {
        const Entry& ea = entries_[a];
        const Entry& eb = entries_[b];
        return ea.due != eb.due ? ea.due < eb.due : ea.order < eb.order;
    });
    for (std::size_t index : dueNow_) {
        // Entries may be appended while calls run; indices stay valid because nothing is erased here.
        Entry& e = entries_[index];
        // A call that ran earlier in this pass may have cancelled this one.
        if (e.dead) continue;
        Component* target = e.target;
        const Operation* op = e.op;
        if (e.repeat < 0.0f) {
            e.dead = true;
        } else {
            // Steps from the due time, not from `now`, so late frames cause no drift: due 1.0 with
            // repeat 0.5, run at 1.2, is next due at 1.5.
            e.due += e.repeat;
        }
        // `e` must not be used from here on, since the target may schedule a call and reallocate
        // entries_.
        op->invoke(*target, OpArg{});
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace hl
