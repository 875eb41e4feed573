#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/core/Component.h"
#include "platform/math/Gradient.h"
#include "platform/math/Math.h"
#include "platform/render/Particle.h"

namespace hl {

// Emits and moves particles, drawn by the renderer as camera-facing quads (Particles() with
// SimulationToWorld()). The simulation runs in this component's LateUpdate on game time, after
// updates, routines and animation have placed the emitter for the frame; a time scale of 0 freezes
// it. Random draws come from the shared generator, so a seeded run is reproducible.
//
// Particles live in a pool of maxParticles slots, allocated when the system first simulates or
// plays and again only when maxParticles changes; a full pool skips new particles. Live particles
// are packed at the front; a death moves the last one into its slot, so order is not birth order.
//
// A cycle lasts `duration` seconds: at each cycle start `emission.burstCount` particles are born
// at once, and `emission.rateOverTime` per second during it. A looping system starts the next cycle
// when one ends; a one-shot one stops emitting and stops playing once its last particle is gone.
//
// Activation: with playOnAwake the system restarts each time it is enabled with its object active;
// disabling it (or deactivating the object) stops it and clears its particles.
class ParticleSystem final : public Component {
public:
    // A value drawn uniformly between min and max for each particle; a single number is a constant.
    struct MinMax {
        float min = 0.0f;
        float max = 0.0f;
        constexpr MinMax() = default;
        constexpr MinMax(float value) noexcept : min(value), max(value) {}  // NOLINT(google-explicit-constructor)
        constexpr MinMax(float low, float high) noexcept : min(low), max(high) {}
    };

    enum class ShapeType {
        Point,   // from the emitter's origin along its forward (+z)
        Sphere,  // from inside a sphere of `radius`, outward from its centre
        Cone,    // from a disc of `radius` across +z, directions spread up to `angle` from +z
        Box,     // from inside a box of `boxSize` centred on the emitter, along +z
    };

    struct Shape {
        ShapeType type = ShapeType::Cone;
        float radius = 1.0f;    // Sphere and Cone, world units
        float angle = 25.0f;    // Cone: half-angle at the rim, degrees, used clamped to [0, 89]
        Vec3 boxSize{1.0f};     // Box, world units
    };

    struct Emission {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        int burstCount = 0;          // particles at the start of each cycle
    };

    enum class SimulationSpace {
        Local,  // particles move with the emitter (its position and rotation; scale ignored)
        World,  // particles stay where they were born
    };

    // --- main ---
    float duration = 5.0f;  // seconds per cycle, at least 0.001
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};  // seconds
    MinMax startSpeed{5.0f};     // units per second along the shape's direction
    MinMax startSize{1.0f};      // world units
    MinMax startRotation{0.0f};  // degrees
    MinMax angularVelocity{0.0f};  // degrees per second
    Color startColor = Color::kWhite;
    // When set, each particle's start colour is this gradient at a random time instead of startColor.
    std::optional<Gradient> startColorRandom;
    // When set, a particle's colour is its start colour times this gradient at its normalised age.
    std::optional<Gradient> colorOverLifetime;
    float gravityModifier = 0.0f;  // multiples of world gravity (9.81 units/s^2 down)
    float drag = 0.0f;             // per second: speed shrinks by 1 / (1 + drag * dt) each frame
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;       // used clamped to [0, kMaxParticlesLimit]
    // Drawing: 0 draws each particle as a square facing the camera; above 0 as a streak along its
    // motion on screen, size wide and size + speed x velocityStretch long (seconds of travel).
    float velocityStretch = 0.0f;

    Emission emission;
    Shape shape;

    static constexpr int kMaxParticlesLimit = 100000;
    static constexpr float kGravity = 9.81f;

    // --- playback ---
    // Starts a new cycle (with its burst) unless already playing; existing particles stay.
    void Play() noexcept;
    // Stops emitting; the particles alive live out their lifetime unless `clear`.
    void Stop(bool clear = false) noexcept;
    // Removes every particle at once; playback is unchanged.
    void Clear() noexcept;
    // Births `count` particles now, whether or not the system is playing (up to the free slots).
    void Emit(int count) noexcept;
    void EnableEmission(bool enabled) noexcept { emission.enabled = enabled; }
    // Advances the system by dt seconds (LateUpdate calls it with the frame's game time).
    void Simulate(float dt) noexcept;

    // Between Play and Stop, or until a one-shot system has emitted its cycle and its last
    // particle has died.
    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    // Playing and within a cycle, so that new particles may be born (emission.enabled aside).
    [[nodiscard]] bool IsEmitting() const noexcept { return playing_ && emitting_; }
    // Playing, or with particles still alive.
    [[nodiscard]] bool IsAlive() const noexcept { return playing_ || count_ > 0; }
    [[nodiscard]] int ParticleCount() const noexcept { return count_; }
    // Seconds into the current cycle.
    [[nodiscard]] float CycleTime() const noexcept { return cycleTime_; }

    // --- drawing ---
    // The live particles, positions in simulation space.
    [[nodiscard]] std::span<const Particle> Particles() const noexcept { return {pool_.data(), static_cast<std::size_t>(count_)}; }
    // Takes simulation-space positions to world space: identity in world space, else the emitter's
    // position and rotation now.
    [[nodiscard]] Mat4 SimulationToWorld() const noexcept;
    [[nodiscard]] Vec3 WorldPosition(const Particle& particle) const noexcept;
    // Every enabled system of active objects, in the order they were enabled.
    [[nodiscard]] static std::span<ParticleSystem* const> All() noexcept;

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    ~ParticleSystem() override;

private:
    void EnsurePool();
    void Spawn(float preAge) noexcept;
    [[nodiscard]] int Capacity() const noexcept;

    std::vector<Particle> pool_;  // size is the capacity; [0, count_) are alive
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    float cycleTime_ = 0.0f;
    float emitAccumulator_ = 0.0f;  // fractional particles owed by rateOverTime
};

}  // namespace hl
