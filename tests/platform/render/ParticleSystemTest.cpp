/*
 * Runs particle systems through an engine ticked in fixed steps and checks their counts, motion,
 * colours and life cycle. Tests build an emitter with Make, change its settings before the first
 * tick or Emit, then advance it with Run. Emission by rate and by burst is switched off by a rate
 * of zero and left out where Emit alone should add particles. The random generator and the time
 * scale are global state, so the tests seed the one and put back the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// Run turns seconds into whole steps of this size, so the counts and tolerances below depend on
// it.
constexpr float kDt = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    // A fixed seed makes the random draws repeat from run to run. The engine member is already
    // built when this body runs, so nothing in its constructor can draw after the seeding.
    ParticleSystemTest() { Random::InitState(1234); }

    // A looping emitter with the given rate and lifetime, still particles unless a speed is given.
    ParticleSystem* Make(float rate, float lifetime, float speed = 0.0f) {
        GameObject* g = GameObject::Create("emitter");
        // The system starts playing as soon as it is added to the active object. No time passes
        // before the next tick, so the settings below still govern its first particles.
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->startLifetime = lifetime;
        ps->startSpeed = speed;
        ps->shape.type = ParticleSystem::ShapeType::Point;
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step count. For 0.6 seconds the quotient is about 36,
        // and a float result just below that would otherwise be cut to 35.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine.Tick(kDt);
    }

    test::TestEngine engine;
};

TEST_F(ParticleSystemTest, RateAndLifetimeSetHowManyLive) {
    struct Case {
        float rate, lifetime, seconds;
        int expected;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 2.0f, 10},   // steady state: rate x lifetime
        {30.0f, 0.5f, 3.0f, 15},
        {10.0f, 5.0f, 1.0f, 10},   // still filling up: rate x time
        {0.0f, 1.0f, 2.0f, 0},
        {2.0f, 10.0f, 3.0f, 6},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = Make(c.rate, c.lifetime);
        Run(c.seconds);
        // One particle either way is allowed, since a birth or a death may fall on either side of
        // the last step.
        EXPECT_NEAR(ps->ParticleCount(), c.expected, 1) << "rate " << c.rate << " lifetime " << c.lifetime;
        Destroy(&ps->GetGameObject());
        // A frame passes after Destroy so that the old emitter is out of the way before the next
        // case starts.
        engine.Tick(kDt);
    }
}

TEST_F(ParticleSystemTest, ABurstComesAtTheStartOfEachCycle) {
    // The rate is zero, so the bursts are the only source of particles and the counts can be
    // exact.
    ParticleSystem* ps = Make(0.0f, 0.5f);
    ps->emission.burstCount = 25;
    ps->duration = 1.0f;
    engine.Tick(kDt);
    EXPECT_EQ(ps->ParticleCount(), 25);
    // This makes 37 steps in all, about 0.62 seconds: past the lifetime of 0.5 but short of the
    // next cycle at 1.
    Run(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Run(0.5f);  // past the one-second mark: the second cycle's burst
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem* ps = Make(20.0f, 0.5f);
    ps->looping = false;
    ps->duration = 1.0f;
    ps->emission.burstCount = 5;
    // Emission ended at 1 second, and with a lifetime of 0.5 the particles born after about 0.7
    // are still alive at 1.2.
    Run(1.2f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // its particles are still out
    EXPECT_GT(ps->ParticleCount(), 0);
    // Now at 1.6 seconds, past 1.5, when the last possible particle dies.
    Run(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();  // plays again from the start
    engine.Tick(kDt);
    // The burst gives 5 again; the rate may already have added one more.
    EXPECT_GE(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, EmissionOffStopsNewParticlesAndOnResumesThem) {
    ParticleSystem* ps = Make(10.0f, 1.0f);
    Run(1.0f);
    ASSERT_GT(ps->ParticleCount(), 5);
    ps->EnableEmission(false);
    Run(1.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Unlike Stop, switching emission off leaves the system playing even with no particle left.
    EXPECT_TRUE(ps->IsPlaying());
    ps->emission.enabled = true;
    Run(0.5f);
    // Half a second at 10 per second gives 5. If the pause of 1.1 seconds were made up for, about
    // 11 more would be out.
    EXPECT_NEAR(ps->ParticleCount(), 5, 1);
}

TEST_F(ParticleSystemTest, StopLetsTheLivingDieAndStopWithClearRemovesThemAtOnce) {
    ParticleSystem* ps = Make(20.0f, 1.0f);
    Run(1.0f);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    int last = ps->ParticleCount();
    ASSERT_GT(last, 10);
    // These 30 steps are half a second. Comparing each count with the one before shows that no
    // particle is born after Stop, which a single check at the end could miss.
    for (int i = 0; i < 30; ++i) {
        engine.Tick(kDt);
        EXPECT_LE(ps->ParticleCount(), last);
        last = ps->ParticleCount();
    }
    EXPECT_GT(last, 0);  // half a second in, the younger half still lives
    Run(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Run(0.5f);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // A further tick shows that nothing is emitted after the clear either.
    engine.Tick(kDt);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

// Particles born at the origin, then the emitter moves 5 units along x and turns to face +x.
TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesMoveWithTheEmitter) {
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        const bool world = space == ParticleSystem::SimulationSpace::World;
        SCOPED_TRACE(world ? "world" : "local");
        ParticleSystem* ps = Make(0.0f, 10.0f);
        ps->simulationSpace = space;
        ps->shape.type = ParticleSystem::ShapeType::Box;
        ps->shape.boxSize = Vec3(0.0f, 0.0f, 2.0f);  // born along the emitter's z axis
        ps->Emit(20);
        // The particles get one step at the old pose before the emitter moves. Their speed is
        // zero, so they stay where they were born.
        engine.Tick(kDt);
        Transform& t = ps->GetTransform();
        t.SetPosition(Vec3(5.0f, 0.0f, 0.0f));
        // Turning by 90 degrees takes local +z to world +x, so a local particle at z 0.5 ends up
        // at x 5.5 and z 0.
        t.SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        engine.Tick(kDt);
        ASSERT_EQ(ps->ParticleCount(), 20);
        for (const Particle& p : ps->Particles()) {
            const Vec3 w = ps->WorldPosition(p);
            // WorldPosition and the matrix are two routes to the same point and must agree in both
            // spaces.
            const Vec3 fromMatrix = Matrix4::MultiplyPoint(ps->SimulationToWorld(), p.position);
            EXPECT_TRUE(test::VecNear(w, fromMatrix, 1e-5f));
            if (world) {
                EXPECT_NEAR(w.x, 0.0f, 1e-5f);  // still on the old z axis through the origin
            } else {
                EXPECT_NEAR(w.z, 0.0f, 1e-5f);  // now on the line x from 4 to 6
                EXPECT_NEAR(w.x, 5.0f, 1.0f + 1e-5f);
            }
        }
        Destroy(&ps->GetGameObject());
        engine.Tick(kDt);
    }
}

TEST_F(ParticleSystemTest, ThePoolCapsTheLiveParticlesAtMaxParticles) {
    ParticleSystem* ps = Make(1000.0f, 5.0f);
    ps->maxParticles = 5;
    ps->emission.burstCount = 100;
    // The burst of 100 and some 500 particles from the rate all outlive this half second, so only
    // the cap can hold the count at 5.
    Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->maxParticles = 3;  // shrinking keeps the first ones
    engine.Tick(kDt);
    EXPECT_EQ(ps->ParticleCount(), 3);
    // A negative cap counts as zero and empties the pool.
    ps->maxParticles = -4;
    engine.Tick(kDt);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheFlight) {
    ParticleSystem* ps = Make(0.0f, 10.0f);
    ps->gravityModifier = 1.0f;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->Emit(1);
    Run(1.0f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Particle& p = ps->Particles()[0];
    // After one second of free fall the velocity is -g and the height -g/2. The tolerance leaves
    // room for the error of moving in steps of 1/60 second.
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::kGravity, 0.2f);
    EXPECT_NEAR(p.position.y, -0.5f * ParticleSystem::kGravity, 0.2f);

    ParticleSystem* slowed = Make(0.0f, 10.0f, 10.0f);
    // With a drag of 2 the speed falls to 10 times e to the power -2 in one second, about 1.35,
    // which lies well within the bounds checked below.
    slowed->drag = 2.0f;
    slowed->Emit(1);
    Run(1.0f);
    const float speed = glm::length(slowed->Particles()[0].velocity);
    EXPECT_GT(speed, 0.5f);
    EXPECT_LT(speed, 2.0f);  // about 10 / e^2
}

TEST_F(ParticleSystemTest, ATimeScaleOfZeroFreezesTheSystem) {
    ParticleSystem* ps = Make(10.0f, 1.0f, 3.0f);
    Run(0.5f);
    const int count = ps->ParticleCount();
    const Vec3 first = ps->Particles()[0].position;
    Time::SetTimeScale(0.0f);
    // Two seconds is twice the lifetime, so without the freeze the particles seen before would all
    // have been replaced.
    Run(2.0f);
    // The scale is static state and has to be put back, or it would carry over into later tests.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_EQ(ps->Particles()[0].position, first);
}

TEST_F(ParticleSystemTest, ShapesBirthParticlesInsideThemAndAimThemAsStated) {
    using Shape = ParticleSystem::ShapeType;
    for (Shape type : {Shape::Point, Shape::Sphere, Shape::Cone, Shape::Box}) {
        SCOPED_TRACE(static_cast<int>(type));
        ParticleSystem* ps = Make(0.0f, 10.0f, 1.0f);
        ps->shape.type = type;
        ps->shape.radius = 2.0f;
        ps->shape.angle = 30.0f;
        ps->shape.boxSize = Vec3(1.0f, 2.0f, 3.0f);
        ps->simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        ps->GetTransform().SetEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // forward is world +y
        // No tick follows, so the loop sees positions and velocities as they were at birth. World
        // space lets it get the offset by subtracting the emitter's position.
        ps->Emit(200);
        for (const Particle& p : ps->Particles()) {
            const Vec3 local = p.position - Vec3(10.0f, 0.0f, 0.0f);
            const Vec3 dir = glm::normalize(p.velocity);
            switch (type) {
                case Shape::Point:
                    EXPECT_LT(glm::length(local), 1e-5f);
                    EXPECT_NEAR(dir.y, 1.0f, 1e-5f);
                    break;
                case Shape::Sphere:
                    EXPECT_LE(glm::length(local), 2.0f + 1e-4f);
                    // A particle near the centre has a product close to zero, so rounding may push
                    // it slightly below.
                    EXPECT_GT(glm::dot(dir, local), -1e-4f);  // outward
                    break;
                case Shape::Cone:
                    EXPECT_NEAR(local.y, 0.0f, 1e-4f);  // on the base disc
                    EXPECT_LE(glm::length(local), 2.0f + 1e-4f);
                    EXPECT_LE(Mathf::Angle(Vec3(0.0f, 1.0f, 0.0f), dir), 30.0f + 1e-3f);
                    break;
                case Shape::Box:
                    // Local x, y, z map to world x, -z, y under the pitch.
                    EXPECT_LE(std::abs(local.x), 0.5f + 1e-4f);
                    // The limits are half the box size: local y with its 2 units bounds world z by
                    // 1, and local z with its 3 units bounds world y by 1.5.
                    EXPECT_LE(std::abs(local.z), 1.0f + 1e-4f);
                    EXPECT_LE(std::abs(local.y), 1.5f + 1e-4f);
                    EXPECT_NEAR(dir.y, 1.0f, 1e-5f);
                    break;
            }
        }
        Destroy(&ps->GetGameObject());
        engine.Tick(kDt);
    }
}

TEST_F(ParticleSystemTest, StartValuesAreDrawnFromTheirRangesAndColourFollowsTheLifetimeGradient) {
    ParticleSystem* ps = Make(0.0f, 2.0f);
    ps->startSize = {0.1f, 0.3f};
    ps->startLifetime = {1.0f, 2.0f};
    ps->startColor = Color{1.0f, 0.5f, 1.0f, 1.0f};
    ps->colorOverLifetime = Gradient::TwoColor(Color::kWhite, Color::kBlack.WithAlpha(0.0f));
    ps->Emit(100);
    // The minimum starts above the size range and the maximum below it, so the first particle
    // replaces both.
    float minSize = 1.0f, maxSize = 0.0f;
    for (const Particle& p : ps->Particles()) {
        minSize = std::min(minSize, p.size);
        maxSize = std::max(maxSize, p.size);
        EXPECT_GE(p.lifetime, 1.0f);
        EXPECT_LE(p.lifetime, 2.0f);
    }
    EXPECT_GE(minSize, 0.1f);
    EXPECT_LE(maxSize, 0.3f);
    // The range is 0.2 wide, and 100 draws should cover more than half of it.
    EXPECT_GT(maxSize - minSize, 0.1f);  // really drawn, not one value

    // A single lifetime in place of the range puts the particle exactly halfway through its life
    // after one second.
    ps->startLifetime = 2.0f;
    // Without the clear, index 0 below would still be one of the 100 earlier particles.
    ps->Clear();
    ps->Emit(1);
    Run(1.0f);
    const Color c = ps->Particles()[0].color;
    // Halfway, the gradient gives 0.5 in each channel including alpha. Multiplied by the start
    // colour that is 0.5 for red, 0.5 x 0.5 = 0.25 for green, and 0.5 for alpha.
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.25f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, EnablingRestartsAPlayOnAwakeSystemAndDisablingClearsIt) {
    ParticleSystem* ps = Make(10.0f, 5.0f);
    Run(1.0f);
    ASSERT_GT(ps->ParticleCount(), 0);
    ps->GetGameObject().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ParticleSystem::All().empty());
    ps->GetGameObject().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    // Exactly zero, because no tick has run since the system was enabled again.
    EXPECT_EQ(ps->CycleTime(), 0.0f);

    GameObject* g = GameObject::Create("manual");
    auto* manual = g->AddComponent<ParticleSystem>();
    EXPECT_TRUE(manual->IsPlaying());  // added to an active object with playOnAwake
    // Clearing the flag does not stop a running system. It matters at the next enabling, so the
    // object is switched off, which stops play, and on again.
    manual->playOnAwake = false;
    g->SetActive(false);
    g->SetActive(true);
    Run(0.5f);
    EXPECT_FALSE(manual->IsPlaying());
    EXPECT_EQ(manual->ParticleCount(), 0);
    // Both are listed although one is not playing: the list goes by enabled components, not by
    // play state.
    EXPECT_EQ(ParticleSystem::All().size(), 2u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto runOnce = [this] {
        // Seeding inside the lambda gives both runs the same starting state, whatever was drawn
        // before.
        Random::InitState(99);
        ParticleSystem* ps = Make(50.0f, 1.0f, 2.0f);
        ps->shape.type = ParticleSystem::ShapeType::Sphere;
        Run(0.5f);
        std::vector<Vec3> positions;
        for (const Particle& p : ps->Particles()) positions.push_back(p.position);
        // The first emitter must be gone before the second run, or it would take draws from the
        // same generator and shift the sequence.
        Destroy(&ps->GetGameObject());
        engine.Tick(kDt);
        return positions;
    };
    const std::vector<Vec3> first = runOnce();
    EXPECT_FALSE(first.empty());
    // The positions are compared exactly, without a tolerance: the same draws and the same steps
    // must give the same floats.
    EXPECT_EQ(runOnce(), first);
}

TEST_F(ParticleSystemTest, ASteadyFrameOfBusySystemsAllocatesNothing) {
    // Each system holds about 140 particles: 200 x 0.5 from the rate, plus two bursts of 20 alive
    // at a time, since a cycle lasts 0.25 seconds.
    for (int i = 0; i < 10; ++i) {
        ParticleSystem* ps = Make(200.0f, 0.5f, 3.0f);
        ps->shape.type = ParticleSystem::ShapeType::Cone;
        ps->gravityModifier = 0.5f;
        ps->colorOverLifetime = Gradient::TwoColor(Color::kWhite, Color::kClear);
        ps->emission.burstCount = 20;
        ps->duration = 0.25f;
    }
    // This warm-up is twice the lifetime, so births and deaths are in balance and buffers have
    // reached their size before counting begins.
    Run(1.0f);
    test::AllocationCounter counter;
    Run(1.0f);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace hl
