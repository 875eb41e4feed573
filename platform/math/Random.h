#pragma once

#include <array>
#include <cstdint>

#include "platform/math/Math.h"

namespace hl {

// The game's random numbers. The static functions draw from one shared generator (seed it with
// InitState for a reproducible run; before that it starts from kDefaultSeed, so runs are deterministic
// unless reseeded). Generator objects are independent streams for tests and tools.
//
// The stream is xoshiro128** (Blackman and Vigna) seeded through SplitMix64; every value is derived
// with integer arithmetic and IEEE single operations only, so a seed gives the same numbers on any
// platform and compiler.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;
    using State = std::array<std::uint32_t, 4>;

    class Generator {
    public:
        constexpr Generator() noexcept : Generator(kDefaultSeed) {}
        constexpr explicit Generator(std::uint32_t seed) noexcept : state_{} { Seed(seed); }

        constexpr void Seed(std::uint32_t seed) noexcept {
            std::uint64_t mix = seed;
            const std::uint64_t first = SplitMix64(mix);
            const std::uint64_t second = SplitMix64(mix);
            state_ = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
                      static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
            // The all-zero state is the one the stream can never leave.
            if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0u) state_[0] = 1u;
        }

        // Next 32 raw bits.
        constexpr std::uint32_t NextUInt() noexcept {
            const std::uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
            const std::uint32_t t = state_[1] << 9;
            state_[2] ^= state_[0];
            state_[3] ^= state_[1];
            state_[1] ^= state_[2];
            state_[0] ^= state_[3];
            state_[2] ^= t;
            state_[3] = Rotl(state_[3], 11);
            return result;
        }

        // Uniform integer in [min, max), max excluded; min when max <= min. Unbiased.
        [[nodiscard]] int Range(int min, int max) noexcept;
        // Uniform float in [min, max], both ends included (either order of the bounds).
        [[nodiscard]] float Range(float min, float max) noexcept;
        // Uniform float in [0, 1], both ends included.
        [[nodiscard]] float Value() noexcept;
        [[nodiscard]] Vec3 InsideUnitSphere() noexcept;
        [[nodiscard]] Vec2 InsideUnitCircle() noexcept;
        [[nodiscard]] Vec3 OnUnitSphere() noexcept;
        // A rotation drawn uniformly from all rotations.
        [[nodiscard]] Quat RotationUniform() noexcept;

        [[nodiscard]] const State& GetState() const noexcept { return state_; }
        // An all-zero state is replaced by the state of seed 0.
        void SetState(const State& state) noexcept;

    private:
        static constexpr std::uint32_t Rotl(std::uint32_t x, int k) noexcept { return (x << k) | (x >> (32 - k)); }
        static constexpr std::uint64_t SplitMix64(std::uint64_t& x) noexcept {
            std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        }

        State state_;
    };

    // --- the shared generator ---
    static void InitState(std::uint32_t seed) noexcept { shared_.Seed(seed); }
    [[nodiscard]] static int Range(int min, int max) noexcept { return shared_.Range(min, max); }
    [[nodiscard]] static float Range(float min, float max) noexcept { return shared_.Range(min, max); }
    [[nodiscard]] static float Value() noexcept { return shared_.Value(); }
    [[nodiscard]] static Vec3 InsideUnitSphere() noexcept { return shared_.InsideUnitSphere(); }
    [[nodiscard]] static Vec2 InsideUnitCircle() noexcept { return shared_.InsideUnitCircle(); }
    [[nodiscard]] static Vec3 OnUnitSphere() noexcept { return shared_.OnUnitSphere(); }
    [[nodiscard]] static Quat RotationUniform() noexcept { return shared_.RotationUniform(); }
    // Save and restore the shared stream, e.g. around a tool that must not disturb a recorded run.
    [[nodiscard]] static const State& GetState() noexcept { return shared_.GetState(); }
    static void SetState(const State& state) noexcept { shared_.SetState(state); }
    [[nodiscard]] static Generator& Shared() noexcept { return shared_; }

private:
    static constinit Generator shared_;
};

}  // namespace hl
