#pragma once

#include <cstdint>

namespace hl {

namespace detail {
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};
}  // namespace detail

// Game time (scaled by TimeScale) and real time, as the running engine advances them. Inside a
// fixed physics step DeltaTime reads the fixed step.
class Time {
public:
    [[nodiscard]] static float DeltaTime() noexcept { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    [[nodiscard]] static float UnscaledDeltaTime() noexcept { return s_.unscaledDeltaTime; }
    [[nodiscard]] static float SmoothDeltaTime() noexcept { return s_.smoothDeltaTime; }
    [[nodiscard]] static float FixedDeltaTime() noexcept { return s_.fixedDeltaTime; }
    [[nodiscard]] static float MaximumDeltaTime() noexcept { return s_.maximumDeltaTime; }
    [[nodiscard]] static float TimeScale() noexcept { return s_.timeScale; }
    // Seconds of game time since start; a double inside, read as float as game code expects.
    [[nodiscard]] static float time() noexcept { return static_cast<float>(s_.time); }
    [[nodiscard]] static double TimeAsDouble() noexcept { return s_.time; }
    [[nodiscard]] static float UnscaledTime() noexcept { return static_cast<float>(s_.unscaledTime); }
    [[nodiscard]] static double UnscaledTimeAsDouble() noexcept { return s_.unscaledTime; }
    [[nodiscard]] static float RealtimeSinceStartup() noexcept { return static_cast<float>(s_.unscaledTime); }
    [[nodiscard]] static float TimeSinceLevelLoad() noexcept { return static_cast<float>(s_.time - s_.levelLoadTime); }
    [[nodiscard]] static std::uint64_t FrameCount() noexcept { return s_.frameCount; }

    // A negative scale is taken as 0.
    static void SetTimeScale(float scale) noexcept { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
    static void SetFixedDeltaTime(float step) noexcept { s_.fixedDeltaTime = step > 0.0f ? step : s_.fixedDeltaTime; }
    static void SetMaximumDeltaTime(float cap) noexcept { s_.maximumDeltaTime = cap > 0.0f ? cap : s_.maximumDeltaTime; }

private:
    friend class Engine;
    using State = detail::TimeState;
    static inline detail::TimeState s_{};
};

}  // namespace hl
