#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include <SDL.h>

#include "platform/services/VibrationBackend.h"

namespace app {

// Vibration on desktop: the rumble motors of the connected game controllers. A single length
// rumbles for that long; a pattern is played on SDL's timer thread in real time, as a phone's
// vibrator plays it: even entries wait, odd entries rumble, and at the end it goes back to the
// repeat index (or stops with -1). A new request replaces the running one; Cancel stops it.
//
// The runner installs this back end only while a controller that can rumble is connected; with
// none the engine's recording back end keeps the requests (they are traced either way).
class DesktopVibration final : public hl::VibrationBackend {
public:
    static constexpr Uint16 kStrength = 0xC000;  // of 0xFFFF, both motors
    static constexpr std::size_t kPatternReserve = 32;

    DesktopVibration();
    ~DesktopVibration() override;
    DesktopVibration(const DesktopVibration&) = delete;
    DesktopVibration& operator=(const DesktopVibration&) = delete;

    // Opens and closes controllers as they come and go (SDL_CONTROLLERDEVICEADDED / REMOVED).
    // Returns true when the event was about a controller.
    bool HandleEvent(const SDL_Event& event);
    // Controllers connected now that have a rumble motor.
    [[nodiscard]] int RumbleControllers() const;

    void Vibrate(long long milliseconds) override;
    void Vibrate(std::span<const long long> pattern, int repeat) override;
    void Cancel() override;

    // The pattern entry that plays next, for tests; -1 when no pattern runs.
    [[nodiscard]] int PatternIndex() const;

private:
    static Uint32 OnTimer(Uint32 interval, void* self);
    // With the lock held: starts the entries due now and returns the milliseconds until the next
    // one is due, 0 when the pattern is over.
    Uint32 Advance();
    void StopTimer();  // with the lock held
    void Rumble(Uint16 strength, Uint32 milliseconds);  // with the lock held; every controller

    // The timer thread may fire just after a request replaced its pattern or the back end went
    // away: it carries the generation it was started for and finds the live instance here, under
    // this lock, so it neither plays a newer pattern twice nor touches a destroyed back end.
    static inline std::mutex mutex_;
    static inline DesktopVibration* live_ = nullptr;

    std::vector<SDL_GameController*> controllers_;
    std::vector<long long> pattern_;
    int repeat_ = -1;
    std::size_t next_ = 0;
    bool running_ = false;
    SDL_TimerID timer_ = 0;
    std::uint64_t generation_ = 0;  // a timer of an older request finds a newer one and stops
    bool timerStarted_ = false;
};

}  // namespace app
