/*
 * Turns vibration requests into rumble on the open game controllers. A pattern request plays its
 * first entry at once through Advance, then SDL's timer calls OnTimer, which plays the next entry
 * and returns its length as the new interval. One static mutex guards the controller list, the
 * pattern state and the live instance, since requests and timer callbacks arrive on different
 * threads. Each new request or cancel goes through StopTimer first, whose generation bump makes
 * late callbacks give up.
 */
#include "app/desktop/DesktopVibration.h"

#include <algorithm>
#include <limits>

namespace app {

namespace {
// Entries that start together (zero-length waits or rumbles) are taken in one go; a pattern the
// engine let through always has time in its repeated part, so this bound is never reached by one.
constexpr int kMaxEntriesPerStep = 1024;

// Negative lengths become 0, which Advance skips in a pattern; lengths too big for 32 bits are
// capped, so 5000000000 gives 4294967295.
Uint32 Milliseconds(long long ms) noexcept {
    return static_cast<Uint32>(std::clamp<long long>(ms, 0, std::numeric_limits<Uint32>::max()));
}
}  // namespace

DesktopVibration::DesktopVibration() {
    pattern_.reserve(kPatternReserve);
    timerStarted_ = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    std::lock_guard lock(mutex_);
    live_ = this;
}

DesktopVibration::~DesktopVibration() {
    {
        std::lock_guard lock(mutex_);
        // A later instance may have registered itself since; only our own registration is
        // withdrawn.
        if (live_ == this) live_ = nullptr;
        StopTimer();
        Rumble(0, 0);
        for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
        controllers_.clear();
    }
    // Done after the lock is released: shutting the timer system down waits for its thread, and a
    // callback there may itself be waiting for the mutex.
    if (timerStarted_) SDL_QuitSubSystem(SDL_INIT_TIMER);
}

bool DesktopVibration::HandleEvent(const SDL_Event& event) {
    std::lock_guard lock(mutex_);
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        // Still true on failure, because the result says what the event was about, not whether the
        // controller opened.
        if (controller == nullptr) return true;
        if (std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end()) {
            controllers_.push_back(controller);
        } else {
            SDL_GameControllerClose(controller);  // opened twice: keep one reference
        }
        return true;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
            SDL_Joystick* joystick = SDL_GameControllerGetJoystick(*it);
            // A removal event carries the joystick instance id, while the added event above
            // carries a device index, so the entry is found by id.
            if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == event.cdevice.which) {
                SDL_GameControllerClose(*it);
                controllers_.erase(it);
                break;
            }
        }
        return true;
    }
    return false;
}

int DesktopVibration::RumbleControllers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(),
                                          [](SDL_GameController* c) { return SDL_GameControllerHasRumble(c) == SDL_TRUE; }));
}

int DesktopVibration::PatternIndex() const {
    std::lock_guard lock(mutex_);
    // Advance has already stepped past the entry in progress: right after {0, 200, 100} starts,
    // the 200 is rumbling and this gives 2.
    return running_ ? static_cast<int>(next_) : -1;
}

void DesktopVibration::Rumble(Uint16 strength, Uint32 milliseconds) {
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, strength, strength, milliseconds);
}

void DesktopVibration::StopTimer() {
    ++generation_;
    running_ = false;
    if (timer_ != 0) SDL_RemoveTimer(timer_);  // does not wait for a callback in flight; the generation does
    timer_ = 0;
}

// Needs no timer of its own, as SDL ends the rumble after the given length.
void DesktopVibration::Vibrate(long long milliseconds) {
    std::lock_guard lock(mutex_);
    StopTimer();
    Rumble(kStrength, Milliseconds(milliseconds));
}

void DesktopVibration::Cancel() {
    std::lock_guard lock(mutex_);
    StopTimer();
    Rumble(0, 0);
}

void DesktopVibration::Vibrate(std::span<const long long> pattern, int repeat) {
    // Held until timer_ is stored, so even a timer that fires immediately waits in OnTimer and
    // sees complete state.
    std::lock_guard lock(mutex_);
    StopTimer();
    Rumble(0, 0);
    pattern_.assign(pattern.begin(), pattern.end());
    repeat_ = repeat;
    next_ = 0;
    running_ = true;
    const Uint32 wait = Advance();
    if (wait == 0) return;
    // NOTE: the timer's parameter carries the request's generation, not a pointer.
    timer_ = SDL_AddTimer(wait, &DesktopVibration::OnTimer, reinterpret_cast<void*>(static_cast<std::uintptr_t>(generation_)));
}

Uint32 DesktopVibration::OnTimer(Uint32 /*interval*/, void* param) {
    std::lock_guard lock(mutex_);
    DesktopVibration* self = live_;
    const auto generation = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(param));
    // Returning 0 ends this stale timer. It leaves timer_ alone, which may already belong to a
    // newer request.
    if (self == nullptr || !self->running_ || generation != self->generation_) return 0;
    const Uint32 next = self->Advance();
    if (next == 0) self->timer_ = 0;
    return next;
}

Uint32 DesktopVibration::Advance() {
    for (int step = 0; step < kMaxEntriesPerStep; ++step) {
        if (next_ >= pattern_.size()) {
            if (repeat_ < 0) {
                running_ = false;
                return 0;
            }
            next_ = static_cast<std::size_t>(repeat_);
        }
        // Parity comes from the index in the whole pattern, so a repeat from an odd index begins
        // with a rumble. {0, 200, 100} with repeat 0 skips the 0, rumbles 200 ms, waits 100 ms,
        // then wraps and rumbles again.
        const bool rumble = next_ % 2 == 1;
        const Uint32 length = Milliseconds(pattern_[next_]);
        ++next_;
        if (length == 0) continue;
        Rumble(rumble ? kStrength : 0, rumble ? length : 0);
        return length;
    }
    running_ = false;
    Rumble(0, 0);
    return 0;
}

}  // namespace app
