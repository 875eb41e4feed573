/*
 * Runs a particle emitter over a fixed pool whose first count_ slots are alive. Each LateUpdate
 * passes the frame time to Simulate, which ages and moves the living particles, then walks through
 * the emission cycles the frame covers and calls Spawn for each birth. Spawn takes the time
 * already lived since birth, so births are spread across a frame instead of clumping at its end.
 * Play, Stop and Clear only change flags, timers and the count, leaving the pool's storage alone.
 * EnsurePool has to run before Spawn, which treats the pool's size as its limit.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/math/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {
using Registry = detail::ComponentRegistry<ParticleSystem>;

constexpr float kMinDuration = 1e-3f;
constexpr float kMaxConeAngle = 89.0f;
// A frame longer than this many cycles emits only the last of them (a stall, not a loop forever).
constexpr int kMaxCyclesPerFrame = 64;

// Equal ends return without using a random number, so turning a constant into a range shifts every
// later draw of a seeded run.
float Draw(const ParticleSystem::MinMax& range) noexcept {
    return range.min == range.max ? range.min : Random::Range(range.min, range.max);
}
}  // namespace

int ParticleSystem::Capacity() const noexcept { return Mathf::Clamp(maxParticles, 0, kMaxParticlesLimit); }

void ParticleSystem::EnsurePool() {
    const auto capacity = static_cast<std::size_t>(Capacity());
    if (pool_.size() == capacity) return;
    pool_.resize(capacity);
    // Shrinking cuts off the tail slots, so the count must drop with them: 80 alive in a pool cut
    // to 50 leaves 50.
    count_ = std::min(count_, static_cast<int>(capacity));
}

// --- playback --------------------------------------------------------------------------------------

void ParticleSystem::Play() noexcept {
    // A one-shot system that has finished emitting still counts as playing while particles live,
    // so this returns then too.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    burstPending_ = true;
    cycleTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) noexcept {
    playing_ = false;
    emitting_ = false;
    burstPending_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() noexcept { count_ = 0; }

void ParticleSystem::Emit(int count) noexcept {
    EnsurePool();
    for (int i = 0; i < count; ++i) Spawn(0.0f);
}

// --- simulation ------------------------------------------------------------------------------------

void ParticleSystem::Spawn(float preAge) noexcept {
    if (count_ >= static_cast<int>(pool_.size())) return;
    const float lifetime = Draw(startLifetime);
    // Written as a negation so that a NaN lifetime is rejected as well.
    if (!(lifetime > preAge)) return;  // born and gone within the frame

    Vec3 position(0.0f);
    Vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape.type) {
        case ShapeType::Point: break;
        case ShapeType::Sphere: {
            position = Random::InsideUnitSphere() * shape.radius;
            // A point at the centre has no outward direction to normalise, so a random one is
            // drawn.
            direction = glm::length(position) > 1e-6f ? Mathf::Normalize(position) : Random::OnUnitSphere();
            break;
        }
        case ShapeType::Cone: {
            // The tilt grows with the distance from the axis, reaching `angle` at the rim; with a zero
            // radius the cone still spreads from its tip.
            const Vec2 disc = Random::InsideUnitCircle();
            // The clamp keeps the tangent finite and positive. At 45 degrees spread is 1, so a
            // point halfway to the rim tilts by atan(0.5), about 27 degrees.
            const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, kMaxConeAngle) * Mathf::kDeg2Rad);
            position = Vec3(disc * shape.radius, 0.0f);
            direction = Mathf::Normalize(Vec3(disc * spread, 1.0f));
            break;
        }
        case ShapeType::Box: {
            position = Vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) * shape.boxSize;
            break;
        }
    }
    Particle& p = pool_[static_cast<std::size_t>(count_)];
    p.velocity = direction * Draw(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        // The emitter's pose is applied once, at birth, so later emitter movement leaves the
        // particle alone.
        const Transform& t = GetTransform();
        const Quat rotation = t.Rotation();
        position = t.Position() + rotation * position;
        p.velocity = rotation * p.velocity;
    }
    // Catches up the time since birth in a straight line; gravity and drag act only from the next
    // Simulate.
    p.position = position + p.velocity * preAge;
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    p.startColor = startColorRandom ? startColorRandom->Evaluate(Random::Value()) : startColor;
    p.age = preAge;
    p.lifetime = lifetime;
    p.color = colorOverLifetime ? p.startColor * colorOverLifetime->Evaluate(p.NormalizedAge()) : p.startColor;
    ++count_;
}

void ParticleSystem::Simulate(float dt) noexcept {
    EnsurePool();
    // Negative and NaN steps become zero, which moves nothing but still lets a pending burst out.
    if (!(dt > 0.0f)) dt = 0.0f;

    // Existing particles first, so the ones born below start this frame's motion next frame.
    Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Gravity points down in the world, so it is turned into the emitter's frame to point down
    // again once drawn.
    if (simulationSpace == SimulationSpace::Local) gravity = Quaternion::Inverse(GetTransform().Rotation()) * gravity;
    // Dividing keeps the factor above zero, so drag never reverses a particle: drag 2 over 0.5 s
    // halves the speed.
    const float dragScale = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is also
            // updated this frame.
            p = pool_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * dragScale;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        p.color = colorOverLifetime ? p.startColor * colorOverLifetime->Evaluate(p.NormalizedAge()) : p.startColor;
        ++i;
    }

    if (!playing_) return;
    const float cycle = std::max(duration, kMinDuration);
    if (burstPending_) {
        burstPending_ = false;
        if (emission.enabled) {
            for (int i = 0; i < emission.burstCount; ++i) Spawn(0.0f);
        }
    }
    float remaining = dt;
    for (int cycles = 0; emitting_ && remaining > 0.0f; ++cycles) {
        // Stops at the cycle's end, so one long frame is handled as several steps.
        const float step = std::min(remaining, cycle - cycleTime_);
        remaining -= step;
        cycleTime_ += step;
        const float rate = emission.enabled ? std::max(emission.rateOverTime, 0.0f) : 0.0f;
        if (rate > 0.0f) {
            emitAccumulator_ += rate * step;
            // With rate 10, a step of 0.25 s and nothing owed, 2.5 are due: 2 are born, 0.15 s and
            // 0.05 s ago, and 0.5 carries over.
            const auto born = static_cast<int>(std::floor(emitAccumulator_));
            emitAccumulator_ -= static_cast<float>(born);
            // Spread the births over the step: the k-th newest was born (fraction + k) / rate ago.
            for (int k = born - 1; k >= 0; --k) {
                // Adding remaining counts the frame time after this step, and the cap at dt keeps
                // a birth from predating the frame.
                Spawn(std::min(dt, (emitAccumulator_ + static_cast<float>(k)) / rate + remaining));
            }
        }
        if (cycleTime_ < cycle) break;
        if (!looping) {
            emitting_ = false;
            cycleTime_ = cycle;
            break;
        }
        cycleTime_ = 0.0f;
        // After 64 completed cycles at most one more cycle of time is kept: at 0.001 s per cycle,
        // a 1 s frame drops nearly all of its rest.
        if (cycles + 1 >= kMaxCyclesPerFrame) remaining = std::min(remaining, cycle);
        if (emission.enabled) {
            // This burst belongs to the cycle boundary, so its particles are already as old as the
            // frame time left after it.
            for (int i = 0; i < emission.burstCount; ++i) Spawn(remaining);
        }
    }
    // Tested after emission, so a one-shot system whose last births still live keeps playing until
    // a later call finds none.
    if (!emitting_ && count_ == 0) playing_ = false;
}

// --- drawing ---------------------------------------------------------------------------------------

Mat4 ParticleSystem::SimulationToWorld() const noexcept {
    if (simulationSpace == SimulationSpace::World) return Mat4(1.0f);
    const Transform& t = GetTransform();
    // Unit scale matches Spawn, which also ignores the emitter's scale.
    return Matrix4::TRS(t.Position(), t.Rotation(), Vec3(1.0f));
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const noexcept {
    if (simulationSpace == SimulationSpace::World) return particle.position;
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * particle.position;
}

std::span<ParticleSystem* const> ParticleSystem::All() noexcept { return Registry::All(); }

// --- lifecycle -------------------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
    Registry::Add(this);
    EnsurePool();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Registry::Remove(this);
    // Clearing the playing flag here is what lets Play restart the cycle on the next enable.
    Stop(true);
}

void ParticleSystem::LateUpdate() { Simulate(Time::DeltaTime()); }

ParticleSystem::~ParticleSystem() { Registry::Remove(this); }

}  // namespace hl
