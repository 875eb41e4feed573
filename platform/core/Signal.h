#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace hl {

// A typed event member: a child emits it, its builder connects the owner's handler. Each
// connection holds a weak handle to its target, so a target that died is skipped. Emitting never
// allocates; connections are made at set-up.
//
//     rider.onArrived.Connect<&ZipLine_miniGame::PlayerReachedDest>(zip);
//     ...
//     onArrived.Emit();
template <class... Args>
class Signal {
public:
    // Calls `Method` on `target` at every Emit, after the connections made before it.
    template <auto Method, class T>
    void Connect(T* target) {
        static_assert(std::is_base_of_v<Object, T>, "a signal connects to scene objects and components");
        if (target == nullptr) return;
        slots_.push_back(Slot{Ref<Object>(target), [](Object& self, Args... args) {
                                  (static_cast<T&>(self).*Method)(args...);
                              }});
    }
    void DisconnectAll() noexcept { slots_.clear(); }

    // By index: a handler may connect more handlers, which run in the same call.
    void Emit(Args... args) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (Object* target = slots_[i].target.Get()) slots_[i].call(*target, args...);
        }
    }

    [[nodiscard]] std::size_t ConnectionCount() const noexcept { return slots_.size(); }

private:
    struct Slot {
        Ref<Object> target;
        void (*call)(Object& target, Args... args);
    };
    std::vector<Slot> slots_;
};

}  // namespace hl
