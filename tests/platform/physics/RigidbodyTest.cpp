/*
 * Checks how bodies move under the fixed step: free fall, settings and forces, moves by hand,
 * kinematic carrying, sleep, materials, scale and repeatability. Tests build bodies, advance the
 * engine, mostly one step of 0.02 s per frame, and compare the transforms and velocities with
 * worked values or bounds. Moves made through a transform reach the simulation at the next step,
 * so tests that move something step before they read the result. Table-driven tests create a new
 * PhysicsEngine for each run to keep bodies from meeting those of another case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/PhysicsMaterial.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/platform/physics/StepCounter.h"

namespace hl::test {
namespace {

using RigidbodyTest = PhysicsScene;

TEST_F(RigidbodyTest, AFallingBodyIsWhereFreeFallPutsItAfterOneSecond) {
    const float y0 = 50.0f;
    Rigidbody* body = Body<SphereCollider>("Ball", Vec3(0.0f, y0, 0.0f), 3.0f);
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    // A frame of no length gives the counter its first frame, because its FixedUpdate is called
    // only from the next one. Without it, steps could pass uncounted and the body would have
    // fallen for longer than the counter says.
    engine.Tick(0.0f);
    while (counter->steps < 50) engine.Tick(1.0f / 60.0f);
    // A frame of 1/60 s is shorter than a step of 0.02 s, so the loop gains at most one step per
    // frame and stops on 50 without passing it.
    ASSERT_EQ(counter->steps, 50);
    const float y = body->GetTransform().Position().y;
    // Analytic: y0 - g t^2 / 2. The integrator (velocity first, then position) lands lower by
    // g t step / 2 after time t; the exact sum over n steps is g step^2 n (n + 1) / 2.
    const float t = 1.0f;
    EXPECT_NEAR(y, y0 - 0.5f * kG * t * t, 0.5f * kG * t * kStep + 1e-3f);
    // The sum is 0.02 * 0.02 * 1275 = 0.51 times g, against 0.5 times g for the exact parabola.
    // That gap of 0.01 g is the tolerance allowed in the looser check above.
    EXPECT_NEAR(y, y0 - kG * kStep * kStep * 50.0f * 51.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, -kG * t, 1e-3f);
    EXPECT_FLOAT_EQ(body->GetTransform().Position().x, 0.0f);
}

TEST(RigidbodyCasesTest, SettingsShapeTheMotionAsTheyPromise) {
    struct Case {
        const char* what;
        // Runs after the mass has been set to 2, and in half of the runs while the body is
        // disabled.
        std::function<void(Rigidbody&)> setUp;
        std::function<void(Rigidbody&, const Vec3& start)> check;  // after 25 steps
    };
    // Kept as a float because the checks use it in a power and a product. It stands for 25 steps,
    // or half a second.
    const float n = 25.0f;
    const Case cases[] = {
        {"no gravity: it stays put", [](Rigidbody& b) { b.SetUseGravity(false); },
         [](Rigidbody& b, const Vec3& s) { EXPECT_EQ(b.GetTransform().Position(), s); }},
        {"frozen along y: it does not fall", [](Rigidbody& b) { b.SetConstraints(RigidbodyConstraints::FreezePositionY); },
         [](Rigidbody& b, const Vec3& s) { EXPECT_NEAR(b.GetTransform().Position().y, s.y, 1e-5f); }},
        {"drag divides the speed by 1 + drag * step each step",
         [](Rigidbody& b) {
             b.SetUseGravity(false);
             // The divisor is 1 + 2 * 0.02 = 1.04 per step. Over 25 steps the speed of 4 falls to
             // about 1.5.
             b.SetDrag(2.0f);
             b.SetVelocity(Vec3(4.0f, 0.0f, 0.0f));
         },
         [n](Rigidbody& b, const Vec3&) { EXPECT_NEAR(b.Velocity().x, 4.0f / std::pow(1.0f + 2.0f * kStep, n), 1e-3f); }},
        {"an impulse changes momentum: mass 2 takes half the speed",
         [](Rigidbody& b) {
             b.SetUseGravity(false);
             b.AddForce(Vec3(0.0f, 0.0f, 2.0f), ForceMode::Impulse);
         },
         [](Rigidbody& b, const Vec3&) { EXPECT_NEAR(b.Velocity().z, 1.0f, 1e-5f); }},
        {"a velocity change ignores the mass",
         [](Rigidbody& b) {
             b.SetUseGravity(false);
             // The same vector as in the impulse case, where mass 2 left a speed of 1. Here the
             // mass does not divide it, so the speed is 2.
             b.AddForce(Vec3(0.0f, 0.0f, 2.0f), ForceMode::VelocityChange);
         },
         [](Rigidbody& b, const Vec3&) { EXPECT_NEAR(b.Velocity().z, 2.0f, 1e-5f); }},
        {"a force acts for one step",
         [](Rigidbody& b) {
             b.SetUseGravity(false);
             // One step gives 10 / 2 * 0.02 = 0.1. If the force stayed on for the 25 steps, the
             // speed would reach 2.5.
             b.AddForce(Vec3(10.0f, 0.0f, 0.0f));
         },
         [](Rigidbody& b, const Vec3&) { EXPECT_NEAR(b.Velocity().x, 10.0f / 2.0f * kStep, 1e-5f); }},
        {"frozen rotation takes no spin",
         [](Rigidbody& b) {
             b.SetUseGravity(false);
             b.SetConstraints(RigidbodyConstraints::FreezeRotation);
             // The torque comes after the constraint, so it has to be ignored and not stored as
             // spin.
             b.AddTorque(Vec3(3.0f, 1.0f, 2.0f), ForceMode::Impulse);
         },
         [](Rigidbody& b, const Vec3&) {
             EXPECT_EQ(b.AngularVelocity(), Vec3(0.0f));
             EXPECT_FLOAT_EQ(Quaternion::Angle(b.GetTransform().Rotation(), Quaternion::Identity()), 0.0f);
         }},
        {"angular velocity turns it about the world axis",
         [](Rigidbody& b) {
             b.SetUseGravity(false);
             // Drag is removed so that the spin keeps its 1 radian a second for the whole run.
             b.SetAngularDrag(0.0f);
             b.SetAngularVelocity(Vec3(0.0f, 1.0f, 0.0f));
         },
         [n](Rigidbody& b, const Vec3&) {
             // 25 steps of 0.02 s at 1 radian a second make 0.5 radian, about 28.65 degrees.
             EXPECT_NEAR(Quaternion::Angle(b.GetTransform().Rotation(), Quaternion::Identity()), n * kStep * Mathf::kRad2Deg, 0.05f);
         }},
    };
    for (const Case& c : cases) {
        // The second pass applies the settings while the body is disabled. Velocities, forces and
        // constraints given then must be kept and take effect once it is enabled, with the same
        // result as on a live body.
        for (bool setBeforeJoining : {false, true}) {
            PhysicsEngine run;
            const Vec3 start(1.0f, 10.0f, 2.0f);
            GameObject* g = GameObject::Create("Body");
            g->GetTransform().SetPosition(start);
            g->AddComponent<BoxCollider>();
            auto* body = g->AddComponent<Rigidbody>();
            // Set before the case's own setup, since the impulse and force cases divide by this
            // mass.
            body->SetMass(2.0f);
            if (setBeforeJoining) body->SetEnabled(false);
            c.setUp(*body);
            if (setBeforeJoining) body->SetEnabled(true);
            run.Steps(static_cast<int>(n));
            // Placed after the steps, so that a failed check names the case and which of the two
            // passes it came from.
            SCOPED_TRACE(std::string(c.what) + (setBeforeJoining ? ", set before the body joined" : ""));
            c.check(*body, start);
        }
    }
}

TEST_F(RigidbodyTest, MovingABodysTransformByHandTeleportsItAndKeepsItsVelocity) {
    Rigidbody* body = Body<SphereCollider>("Ball", Vec3(0.0f, 20.0f, 0.0f), 1.0f);
    Steps(10);
    const float v = body->Velocity().y;
    // The jump is much larger than one step of falling. If it were read as motion, the velocity
    // checked below would be far off.
    body->GetTransform().SetPosition(Vec3(5.0f, 40.0f, 0.0f));
    Steps(1);
    const Vec3 p = body->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    // Velocity is updated first and then moves the body, so the step from y = 40 already uses the
    // speed with this step's gravity in it.
    EXPECT_NEAR(p.y, 40.0f + (v - kG * kStep) * kStep, 1e-4f) << "one step on from where it was put";
    EXPECT_NEAR(body->Velocity().y, v - kG * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    // The ground lies far below the platform, so a crate that slipped off or fell through would
    // end well outside the tolerances.
    Ground(-5.0f);
    GameObject* platform = GameObject::Create("Platform");
    platform->AddComponent<BoxCollider>(Vec3(3.0f, 0.2f, 3.0f));
    auto* lift = platform->AddComponent<Rigidbody>();
    lift->SetKinematic(true);
    // The platform's half height of 0.1 plus the crate's 0.25 puts the crate's centre at 0.35,
    // just touching.
    Rigidbody* crate = Body<BoxCollider>("Crate", Vec3(0.0f, 0.35f, 0.0f), 5.0f, Vec3(0.5f));
    Steps(50);  // the crate settles on the platform
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.35f, 0.02f);
    EXPECT_EQ(platform->GetTransform().Position(), Vec3(0.0f)) << "gravity and the load never move a kinematic body";

    const float rise = 0.01f;  // per step: half a metre a second
    for (int i = 1; i <= 50; ++i) {
        // The height is computed from i and not added up, so rounding does not build up and the
        // check below can compare against the same expression. The move has to come before the
        // step that carries it out.
        platform->GetTransform().SetPosition(Vec3(0.0f, rise * static_cast<float>(i), 0.0f));
        Steps(1);
        EXPECT_FLOAT_EQ(platform->GetTransform().Position().y, rise * static_cast<float>(i));
    }
    // 0.01 m per step of 0.02 s is 0.5 m/s. The body was never given a velocity; it follows from
    // the moves.
    EXPECT_NEAR(lift->Velocity().y, rise / kStep, 1e-3f) << "it moves with the speed of its moves";
    // The gap between the two centres is still the resting 0.35 after the platform has risen half
    // a metre.
    EXPECT_NEAR(crate->GetTransform().Position().y - platform->GetTransform().Position().y, 0.35f, 0.03f)
        << "the crate rides up on it";
    EXPECT_NEAR(crate->GetTransform().Position().x, 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, ABodyAtRestFallsAsleepAndWakesWhenMovedOrPushed) {
    Ground();
    Rigidbody* crate = Body<BoxCollider>("Crate", Vec3(0.0f, 0.5f, 0.0f), 1.0f);
    Steps(200);
    ASSERT_TRUE(crate->IsSleeping());
    crate->GetTransform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    Steps(1);
    EXPECT_FALSE(crate->IsSleeping());
    EXPECT_LT(crate->GetTransform().Position().y, 3.0f) << "it falls from where it was put";
    // Five seconds, enough for the drop from 3 m and for settling back to sleep.
    Steps(250);
    ASSERT_TRUE(crate->IsSleeping());
    crate->AddForce(Vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    // No step has run since the push, so adding the force must itself wake the body.
    EXPECT_FALSE(crate->IsSleeping());
    crate->Sleep();
    EXPECT_TRUE(crate->IsSleeping());
    // The push of 5 was added just before, so this shows that Sleep drops the velocity the body
    // had.
    EXPECT_EQ(crate->Velocity(), Vec3(0.0f));
    crate->WakeUp();
    EXPECT_FALSE(crate->IsSleeping());
}

TEST(RigidbodyCasesTest, MaterialsBounceAndGripAsTheirValuesSay) {
    struct Case {
        const char* what;
        PhysicsMaterial material;
        float slope;      // degrees; 0 drops a ball from a metre
        float low, high;  // the bounce's height, or how far the block slides in a second
    };
    // The ground keeps its own material, so the combine modes let the ball's value decide: Maximum
    // keeps its bounce of 1, and Minimum keeps its bounce of 0.
    const PhysicsMaterial bouncy{0.6f, 1.0f, PhysicsCombine::Average, PhysicsCombine::Maximum};
    const PhysicsMaterial dead{0.6f, 0.0f, PhysicsCombine::Average, PhysicsCombine::Minimum};
    // The same idea for friction: Minimum keeps the 0 of ice and Maximum keeps the 1 of grip.
    // Holding on a 25 degree slope takes a friction of about 0.47, so the one must slide and the
    // other must not.
    const PhysicsMaterial ice{0.0f, 0.0f, PhysicsCombine::Minimum, PhysicsCombine::Average};
    const PhysicsMaterial grip{1.0f, 0.0f, PhysicsCombine::Maximum, PhysicsCombine::Average};
    const Case cases[] = {
        {"a bouncy ball comes most of the way back up", bouncy, 0.0f, 0.75f, 1.05f},
        {"a dead ball stays down", dead, 0.0f, 0.0f, 0.02f},
        {"ice slides down a slope", ice, 25.0f, 1.0f, 10.0f},
        {"grip holds on the slope", grip, 25.0f, 0.0f, 0.02f},
    };
    for (const Case& c : cases) {
        PhysicsEngine run;
        const Quat tilt = Quaternion::Euler(0.0f, 0.0f, c.slope);
        GameObject* ground = Ground();  // the ground keeps the default material
        // The ground is turned after its collider was added; the tilt reaches the world with the
        // steps below.
        ground->GetTransform().SetRotation(tilt);
        if (c.slope == 0.0f) {
            // With a radius of 0.25 at height 1.25, the ball's lowest point starts one metre above
            // the ground.
            Rigidbody* ball = Body<SphereCollider>("Ball", Vec3(0.0f, 1.25f, 0.0f), 1.0f, 0.25f);
            ball->GetComponent<SphereCollider>()->SetMaterial(c.material);
            bool landed = false;
            float peak = 0.0f;
            for (int i = 0; i < 100; ++i) {
                run.Steps(1);
                const float bottom = ball->GetTransform().Position().y - 0.25f;
                landed = landed || bottom < 0.02f;
                // The peak is taken only after landing. Otherwise the starting height of one metre
                // would count as a bounce, and the dead ball would fail.
                if (landed) peak = std::max(peak, bottom);
            }
            ASSERT_TRUE(landed) << c.what;
            EXPECT_GE(peak, c.low) << c.what;
            EXPECT_LE(peak, c.high) << c.what;
        } else {
            GameObject* g = GameObject::Create("Block");
            // The ground turns about its own centre at y = -0.5, so the block is placed from there
            // along the tilted up direction. Half the ground, 0.5, plus half the block, 0.25,
            // makes 0.75, which leaves a gap of one centimetre.
            g->GetTransform().SetPositionAndRotation(Vec3(0.0f, -0.5f, 0.0f) + tilt * Vec3(0.0f, 0.76f, 0.0f), tilt);
            g->AddComponent<BoxCollider>(Vec3(0.5f))->SetMaterial(c.material);
            g->AddComponent<Rigidbody>();
            // Two steps let the block close that gap first, so the small drop is kept out of the
            // measured slide.
            run.Steps(2);
            const Vec3 start = g->GetTransform().Position();
            run.Steps(50);
            const float slid = glm::length(g->GetTransform().Position() - start);
            EXPECT_GE(slid, c.low) << c.what;
            EXPECT_LE(slid, c.high) << c.what;
        }
    }
}

TEST_F(RigidbodyTest, CollidersFollowTheirObjectsWorldScale) {
    Ground();
    GameObject* parent = GameObject::Create("Scaled");
    parent->GetTransform().SetLocalScale(Vec3(2.0f));
    GameObject* child = GameObject::Create("Ball", &parent->GetTransform());
    child->AddComponent<SphereCollider>(0.5f);
    child->AddComponent<Rigidbody>();
    // Moving the parent takes the child with it, so the ball drops from a height of 3.
    parent->GetTransform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    Steps(150);
    EXPECT_NEAR(child->GetTransform().Position().y, 1.0f, 0.02f) << "a ball of radius 0.5 under a scale of 2 rests on its radius of 1";

    // Scaled at run time: the shape is rebuilt at the next step and the body stands up on it.
    child->GetTransform().SetLocalScale(Vec3(1.5f, 1.0f, 1.0f));  // radius by the largest axis: 1.5
    Steps(150);
    // The world scale is now (3, 2, 2), and the largest axis gives a radius of 0.5 * 3 = 1.5. The
    // ball rested at 1 before, so it has been lifted by the new shape.
    EXPECT_NEAR(child->GetTransform().Position().y, 1.5f, 0.02f);
}

TEST(RigidbodyCasesTest, TheSameRunGivesTheSameSimulationBitForBit) {
    // Builds, runs and destroys a whole scene in its own engine, so a second call starts with
    // nothing left from the first. The poses are copied into plain floats before the engine goes,
    // because the transform pointers are of no use after that.
    const auto run = [] {
        PhysicsEngine scene;
        Engine& fresh = scene.engine;
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));
        std::vector<Transform*> pile;
        for (int i = 0; i < 12; ++i) {
            GameObject* g = GameObject::Create("Piece");
            // Poses depend on i alone, with no random numbers. Piece 4 stands at (0.1, 3.4, 0),
            // turned 28 and 52 degrees. The small offsets and turns make the pile tumble, so many
            // contacts shape the result.
            g->GetTransform().SetPositionAndRotation(Vec3(0.1f * static_cast<float>(i % 3), 0.6f + 0.7f * static_cast<float>(i), 0.05f * static_cast<float>(i % 2)),
                                                     Quaternion::Euler(7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0.0f));
            if (i % 2 == 0) g->AddComponent<BoxCollider>(Vec3(0.5f));
            else g->AddComponent<CapsuleCollider>(0.2f, 0.8f, CapsuleCollider::Direction::X);
            g->AddComponent<Rigidbody>()->SetMass(1.0f + static_cast<float>(i));
            pile.push_back(&g->GetTransform());
        }
        // Three seconds in frames that do not match the fixed step, so some frames run a step and
        // others none. The division of frames into steps is therefore tested for repeatability
        // too.
        for (int i = 0; i < 180; ++i) fresh.Tick(1.0f / 60.0f);
        std::vector<float> out;
        for (Transform* t : pile) {
            const Vec3 p = t->Position();
            const Quat q = t->Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    const std::vector<float> first = run();
    // An exact comparison without a tolerance, over seven floats for each of twelve pieces. Even a
    // difference in the last bit, such as contacts solved in another order, fails it.
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace hl::test
