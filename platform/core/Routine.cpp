#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hl {

namespace detail {

void RoutinePromiseBase::Suspend(WaitKind kind) noexcept {
    wait = kind;
    yieldFrame = Time::FrameCount();
}

}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = Time::TimeAsDouble() + seconds;
    p.Suspend(detail::WaitKind::Seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = Time::UnscaledTimeAsDouble() + seconds;
    p.Suspend(detail::WaitKind::RealSeconds);
}

// --- routine object --------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // never started
}

bool Routine::await_suspend(Handle outer) noexcept {
    Handle inner = Release();
    if (!inner) return false;
    auto& outerPromise = outer.promise();
    auto& innerPromise = inner.promise();
    RoutineScheduler& scheduler = *outerPromise.scheduler;
    const std::size_t index = scheduler.slots_.size();
    scheduler.Register(innerPromise, *outerPromise.owner);
    innerPromise.parent = &outerPromise;
    outerPromise.child = &innerPromise;
    outerPromise.Suspend(detail::WaitKind::Child);
    // The nested routine's first step runs now, inside the outer one's step.
    if (scheduler.Resume(index)) {
        scheduler.Kill(index);
        // Carry on without suspending, unless that first step stopped the outer routine too (its
        // object destroyed or deactivated, say): then it suspends here and its own step's caller
        // destroys it.
        if (outerPromise.wait == detail::WaitKind::None && !scheduler.IsKillRequested(outerPromise.id)) return false;
    }
    return true;
}

// --- scheduler -------------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() { slots_.reserve(256); }

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

std::uint64_t RoutineScheduler::Register(detail::RoutinePromiseBase& promise, Component& owner) {
    promise.owner = &owner;
    promise.scheduler = this;
    promise.id = nextId_++;
    promise.self = std::coroutine_handle<Routine::promise_type>::from_promise(static_cast<Routine::promise_type&>(promise));
    slots_.push_back({&promise, &owner, promise.id, false, false, false});
    return promise.id;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::size_t index = slots_.size();
    const std::uint64_t id = Register(handle.promise(), owner);
    if (Resume(index)) {
        Kill(index);
        return {};
    }
    return RoutineId{id};
}

bool RoutineScheduler::Resume(std::size_t index) noexcept {
    detail::RoutinePromiseBase* promise = slots_[index].promise;
    slots_[index].resuming = true;
    promise->wait = detail::WaitKind::None;
    ++depth_;
    promise->self.resume();
    --depth_;
    // slots_ may have grown during the step, so the slot is looked up again.
    Slot& slot = slots_[index];
    slot.resuming = false;
    return slot.killRequested || promise->self.done();
}

void RoutineScheduler::Kill(std::size_t index) noexcept {
    Slot& slot = slots_[index];
    if (slot.dead) return;
    if (slot.resuming) {
        slot.killRequested = true;
        return;
    }
    slot.dead = true;
    detail::RoutinePromiseBase* promise = slot.promise;
    slot.promise = nullptr;
    if (promise->parent != nullptr) {
        // The routine waiting for this one carries on at its next step.
        promise->parent->child = nullptr;
        promise->parent->wait = detail::WaitKind::None;
    }
    if (detail::RoutinePromiseBase* child = promise->child) {
        // Stopping a routine stops the nested one it waits for.
        child->parent = nullptr;
        Stop(RoutineId{child->id});
    }
    promise->self.destroy();
}

void RoutineScheduler::Stop(RoutineId id) noexcept {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].dead && slots_[i].id == id.value) Kill(i);
    }
}

void RoutineScheduler::StopAll(const Component& owner) noexcept {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].dead && slots_[i].owner == &owner) Kill(i);
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopEverything() noexcept {
    for (std::size_t i = 0; i < slots_.size(); ++i) Kill(i);
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() noexcept {
    std::erase_if(slots_, [](const Slot& s) { return s.dead; });
}

void RoutineScheduler::Finish(std::size_t index) noexcept {
    if (!Resume(index)) return;
    detail::RoutinePromiseBase* parent = slots_[index].promise->parent;
    const std::uint64_t parentId = parent != nullptr ? parent->id : 0;
    Kill(index);
    if (parentId == 0) return;
    // The routine that waited for this one goes on in the same frame, as if it had run the steps itself.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].id == parentId && !slots_[i].dead && !slots_[i].resuming) {
            Finish(i);
            break;
        }
    }
}

void RoutineScheduler::Step(std::uint64_t frame, double time, double realTime) noexcept {
    ++depth_;
    // Routines started during this pass ran their first step already and wait for the next frame.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (slots_[i].dead) continue;
        detail::RoutinePromiseBase& p = *slots_[i].promise;
        if (p.yieldFrame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case detail::WaitKind::None:
            case detail::WaitKind::Frame: ready = true; break;
            case detail::WaitKind::Seconds: ready = time >= p.resumeAt; break;
            case detail::WaitKind::RealSeconds: ready = realTime >= p.resumeAt; break;
            case detail::WaitKind::Until: {
                // The condition lives in the routine's frame and may end the routine (destroying its
                // object, say): the routine counts as running until the condition returns.
                slots_[i].resuming = true;
                ready = p.predicate(p.predicateState);
                Slot& slot = slots_[i];  // slots_ may have grown meanwhile
                slot.resuming = false;
                if (slot.killRequested) {
                    Kill(i);
                    continue;
                }
                break;
            }
            case detail::WaitKind::Child: ready = false; break;
        }
        if (!ready) continue;
        Finish(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsKillRequested(std::uint64_t id) const noexcept {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id && s.killRequested; });
}

std::size_t RoutineScheduler::RunningCount() const noexcept {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.dead; }));
}

std::size_t RoutineScheduler::RunningCount(const Component& owner) const noexcept {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return !s.dead && s.owner == &owner; }));
}

bool RoutineScheduler::IsRunning(RoutineId id) const noexcept {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return !s.dead && s.id == id.value; });
}

}  // namespace hl
