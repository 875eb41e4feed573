#pragma once

#include "platform/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/RoutineFramePool.h"

namespace hl {

class Component;
class RoutineScheduler;

namespace detail {

enum class WaitKind : std::uint8_t { None, Frame, Seconds, RealSeconds, Until, Child };

struct RoutinePromiseBase {
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;  // the one running it: nested routines join it
    std::uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    std::uint64_t yieldFrame = 0;  // frame in which it suspended; every wait lasts at least one frame
    double resumeAt = 0.0;         // game or real seconds, by wait kind
    bool (*predicate)(void*) = nullptr;
    void* predicateState = nullptr;
    RoutinePromiseBase* parent = nullptr;  // the routine awaiting this one, if nested
    RoutinePromiseBase* child = nullptr;   // the nested routine this one awaits
    std::coroutine_handle<> self;

    void Suspend(WaitKind kind) noexcept;
};

}  // namespace detail

// A timed routine: a C++20 coroutine owned by the component that starts it. Its first step runs
// inside StartCoroutine; it ends when it returns, when its component stops it, or when its object is
// deactivated or destroyed. `co_await` another Routine to run it nested and wait for its end.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine inside another one: the nested routine starts at once and the outer one
    // resumes after it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

    Handle Release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle handle_;
};

// Identifies a started routine for StopCoroutine; 0 means none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const noexcept { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// co_await NextFrame{}: resume in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().Suspend(detail::WaitKind::Frame); }
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: resume at the first routine step at least s seconds of game time later
// (scaled time, so a time scale of 0 holds it).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{s}: like WaitForSeconds in unscaled time.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{[&] { return ready; }}: resume at the first routine step, from the next frame
// on, where the condition holds. The condition lives in the coroutine frame while it waits.
template <class F>
struct WaitUntil {
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.predicate = [](void* state) { return static_cast<bool>((*static_cast<F*>(state))()); };
        p.predicateState = &condition;
        p.Suspend(detail::WaitKind::Until);
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Runs every started routine once per frame in start order.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id) noexcept;
    void StopAll(const Component& owner) noexcept;
    void StopEverything() noexcept;

    // One routine step for every routine whose wait is over.
    void Step(std::uint64_t frame, double time, double realTime) noexcept;

    [[nodiscard]] std::size_t RunningCount() const noexcept;
    [[nodiscard]] std::size_t RunningCount(const Component& owner) const noexcept;
    [[nodiscard]] bool IsRunning(RoutineId id) const noexcept;

private:
    struct Slot {
        detail::RoutinePromiseBase* promise;
        Component* owner;
        std::uint64_t id;
        bool dead;
        bool resuming;       // its step is on the call stack now: it cannot be destroyed yet
        bool killRequested;  // destroyed once that step returns
    };
    friend class Routine;
    std::uint64_t Register(detail::RoutinePromiseBase& promise, Component& owner);
    // Runs one step; returns true when the routine has finished (or was stopped while running).
    bool Resume(std::size_t index) noexcept;
    // Stopped while its step is on the call stack: it must not run on, only suspend and be destroyed.
    [[nodiscard]] bool IsKillRequested(std::uint64_t id) const noexcept;
    // Resumes a routine; when it ends, the routine awaiting it resumes as well.
    void Finish(std::size_t index) noexcept;
    void Kill(std::size_t index) noexcept;
    void Compact() noexcept;

    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // steps and passes in progress; slots are only compacted at depth 0
};

}  // namespace hl
