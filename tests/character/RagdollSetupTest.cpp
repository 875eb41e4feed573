/*
 * Swaps an animated walker for its physics twin and checks that the twin takes over the pose,
 * starts at rest and settles on the ground. The shared world builds both figures, hides the twin
 * and hands the swap component two lists that pair bones with bodies by index. A test usually
 * poses the walker, calls ActivateRagdoll() and then measures how far the two figures are apart,
 * before and after physics steps. Others cover short or empty lists, missing roots, and a loose
 * prop that gets a kick with each swap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/RagdollSetup.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/Humanoid.h"

namespace {

using hl::Quaternion;
using hl::Vec3;

// An animated walker (bones only) and its hidden ragdoll twin, built in the same pose like a scene
// would hold them, a ground, and the swap between them.
struct RagdollWorld : hl::test::PhysicsEngine {
    RagdollWorld() {
        hl::test::Ground();
        {
            hl::Engine::BuildScope scope(engine);
            walker = hl::test::BuildHumanoid("Walker", Vec3(0.0f), false);
            ragdoll = hl::test::BuildHumanoid("Ragdoll", Vec3(0.0f), true);
            // Hidden before the first steps run, so that its bodies do not start falling while the
            // walker is still the one on show.
            ragdoll.root->SetActive(false);
            setup = hl::GameObject::Create("Handler")->AddComponent<RagdollSetup>();
            setup->playerObj = &walker.root->GetTransform();
            setup->ragdollObj = &ragdoll.root->GetTransform();
            std::vector<hl::Ref<hl::Transform>> bones(walker.bones.begin(), walker.bones.end());
            std::vector<hl::Ref<hl::Rigidbody>> bodies(ragdoll.bodies.begin(), ragdoll.bodies.end());
            // Entry i of the bones gives its pose to entry i of the bodies, so both lists must
            // keep the same order.
            setup->SetRig(std::move(bones), std::move(bodies));
        }
        Steps(2);
    }

    // The walker caught mid-stride: turned, moved, chest bent, arms down and bent, a leg forward,
    // knees bent; every joint within its limits.
    void Pose() {
        // The settling test measures sideways drift from this x of 2 and z of 1, so the two must
        // change together.
        walker.root->GetTransform().SetPositionAndRotation(Vec3(2.0f, 0.05f, 1.0f), Quaternion::Euler(0.0f, 30.0f, 0.0f));
        Bone("Chest").SetLocalRotation(Quaternion::Euler(15.0f, 0.0f, 0.0f));
        Bone("UpperArm.L").SetLocalRotation(Quaternion::AngleAxis(30.0f, Vec3(0, 0, 1)));
        Bone("UpperArm.R").SetLocalRotation(Quaternion::AngleAxis(-30.0f, Vec3(0, 0, 1)));
        Bone("LowerArm.L").SetLocalRotation(Quaternion::AngleAxis(60.0f, Vec3(0, 1, 0)));
        Bone("LowerArm.R").SetLocalRotation(Quaternion::AngleAxis(60.0f, Vec3(0, -1, 0)));
        Bone("UpperLeg.L").SetLocalRotation(Quaternion::AngleAxis(-20.0f, Vec3(1, 0, 0)));
        Bone("LowerLeg.L").SetLocalRotation(Quaternion::AngleAxis(40.0f, Vec3(1, 0, 0)));
        Bone("LowerLeg.R").SetLocalRotation(Quaternion::AngleAxis(25.0f, Vec3(1, 0, 0)));
    }
    // Finds the index in the shared bone table and uses it in walker.bones, which has the same
    // order. An unknown name fails the test but still returns the first bone, so the caller has a
    // valid reference to go on with.
    hl::Transform& Bone(const std::string& name) {
        for (std::size_t i = 0; i < hl::test::kHumanoidBoneCount; ++i) {
            if (name == hl::test::kHumanoidBones[i].name) return *walker.bones[i];
        }
        ADD_FAILURE() << "no bone " << name;
        return *walker.bones[0];
    }
    // Largest distance and angle between the ragdoll's bones and the walker's.
    void Apart(float& distance, float& degrees) const {
        // Both results are reset here, so the same variables can serve several calls. They hold
        // the worst case over the bone pairs, so one misplaced bone is enough to break a bound.
        distance = degrees = 0.0f;
        for (std::size_t i = 0; i < walker.bones.size(); ++i) {
            distance = std::max(distance, glm::length(ragdoll.bones[i]->Position() - walker.bones[i]->Position()));
            degrees = std::max(degrees, Quaternion::Angle(ragdoll.bones[i]->Rotation(), walker.bones[i]->Rotation()));
        }
    }

    hl::test::Humanoid walker;
    hl::test::Humanoid ragdoll;
    RagdollSetup* setup = nullptr;
};

// A new world is built for each test, so a swap or a pose in one test does not reach the next.
class RagdollSetupTest : public ::testing::Test, public RagdollWorld {};

TEST_F(RagdollSetupTest, ARagdollStartedInAPoseKeepsItAtItsFirstStepThenSettlesWithoutExploding) {
    Pose();
    setup->ActivateRagdoll();
    EXPECT_FALSE(walker.root->ActiveSelf());
    EXPECT_TRUE(ragdoll.root->ActiveSelf());
    float distance = 0.0f, degrees = 0.0f;
    Apart(distance, degrees);
    EXPECT_LT(distance, 1e-4f) << "every ragdoll bone on its character bone";
    EXPECT_LT(degrees, 0.05f);
    for (hl::Rigidbody* body : ragdoll.bodies) EXPECT_EQ(body->Velocity(), Vec3(0.0f));

    // If the joints took the posed limbs for an error, they would pull them back at this very
    // step. One hundredth of a unit and 2 degrees leave room for gravity and little else.
    Steps(1);
    Apart(distance, degrees);
    EXPECT_LT(distance, 0.01f) << "the first step keeps the pose: only gravity has begun";
    EXPECT_LT(degrees, 2.0f);

    // The peaks are taken over all 300 steps, because a burst of speed could have died down by the
    // time the bodies rest.
    float fastest = 0.0f, fastestSpin = 0.0f;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        for (hl::Rigidbody* body : ragdoll.bodies) {
            ASSERT_TRUE(hl::test::Finite(body->GetTransform().Position())) << body->GetGameObject().name << " step " << step;
            // Asserted before the peak is updated: std::max(fastest, NaN) returns fastest, so a
            // NaN speed would slip past the bound on the peak.
            ASSERT_TRUE(hl::test::Finite(body->Velocity()));
            fastest = std::max(fastest, glm::length(body->Velocity()));
            fastestSpin = std::max(fastestSpin, glm::length(body->AngularVelocity()));
        }
    }
    // Under ordinary gravity a free fall needs about 3.3 units to reach a speed of 8 (64 / 19.62),
    // well over the height of a standing figure.
    EXPECT_LT(fastest, 8.0f) << "a fall from standing height, not an explosion";
    EXPECT_LT(fastestSpin, 30.0f);
    for (hl::Rigidbody* body : ragdoll.bodies) {
        const Vec3 p = body->GetTransform().Position();
        const std::string& name = body->GetGameObject().name;
        EXPECT_LT(glm::length(body->Velocity()), 0.3f) << name << " has settled";
        EXPECT_GT(p.y, -0.05f) << name << " is on the ground, not in it";
        EXPECT_LT(p.y, 0.7f) << name << " lies down";
        // Height is left out, so only the drift across the ground from the place set in Pose()
        // counts.
        EXPECT_LT(glm::length(Vec3(p.x - 2.0f, 0.0f, p.z - 1.0f)), 2.5f) << name << " stays near where it fell";
    }
}

TEST_F(RagdollSetupTest, EveryBodyStartsAtRestWhateverItDidWhenLastShown) {
    setup->ActivateRagdoll();
    Steps(40);  // falling
    // Back to the animated character the way a new attempt does it, with the ragdoll hidden while moving.
    ragdoll.root->SetActive(false);
    walker.root->SetActive(true);
    // A hidden body still holds the velocity it fell with. This makes sure the second swap has
    // something to clear; with bodies already at rest the test would prove nothing.
    for (hl::Rigidbody* body : ragdoll.bodies) ASSERT_NE(body->Velocity(), Vec3(0.0f));
    Pose();
    // The walker now stands in a new pose while the hidden twin keeps its fallen one, so the swap
    // has to move every bone as well as stop it.
    Steps(3);
    setup->ActivateRagdoll();
    float distance = 0.0f, degrees = 0.0f;
    Apart(distance, degrees);
    EXPECT_LT(distance, 1e-4f);
    EXPECT_LT(degrees, 0.05f);
    for (hl::Rigidbody* body : ragdoll.bodies) {
        EXPECT_EQ(body->Velocity(), Vec3(0.0f)) << body->GetGameObject().name;
        EXPECT_EQ(body->AngularVelocity(), Vec3(0.0f)) << body->GetGameObject().name;
    }
    Steps(1);
    Apart(distance, degrees);
    EXPECT_LT(distance, 0.01f);
}

TEST_F(RagdollSetupTest, EmptyOrShortBoneListsStillSwapAndPairWhatTheyCan) {
    Pose();
    // A character list one bone short: the last body is unpaired and rides with the ragdoll root.
    std::vector<hl::Ref<hl::Transform>> bones(walker.bones.begin(), walker.bones.end() - 1);
    std::vector<hl::Ref<hl::Rigidbody>> bodies(ragdoll.bodies.begin(), ragdoll.bodies.end());
    setup->SetRig(bones, bodies);
    // The place is noted relative to the parent, because the parent has a pair of its own and
    // moves with the swap. The bone's world position would change even when it rides along
    // correctly.
    hl::Transform& lastParent = *ragdoll.bones.back()->Parent();
    const Vec3 lastInParent = lastParent.InverseTransformPoint(ragdoll.bones.back()->Position());
    {
        hl::test::TraceCapture trace;
        setup->ActivateRagdoll();
        // The mismatch in length is reported once for the whole swap and does not stop it.
        EXPECT_EQ(trace.Events("log").size(), 1u);
    }
    // Ends one before the last bone, which has no partner in the shortened list.
    for (std::size_t i = 0; i + 1 < walker.bones.size(); ++i) {
        EXPECT_LT(glm::length(ragdoll.bones[i]->Position() - walker.bones[i]->Position()), 1e-4f) << i;
    }
    EXPECT_LT(glm::length(lastParent.InverseTransformPoint(ragdoll.bones.back()->Position()) - lastInParent), 1e-4f)
        << "the unpaired bone keeps its place under its parent";

}

TEST_F(RagdollSetupTest, WithNoBoneListsTheRootStillTakesTheCharactersPoseAndTheSwapHappens) {
    setup->SetRig({}, {});
    walker.root->GetTransform().SetPositionAndRotation(Vec3(-3.0f, 0.2f, 4.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    setup->ActivateRagdoll();
    // The root's pose comes from playerObj and not from the lists, so it is copied even when there
    // is nothing to pair.
    EXPECT_EQ(ragdoll.root->GetTransform().Position(), Vec3(-3.0f, 0.2f, 4.0f));
    EXPECT_TRUE(hl::test::RotationNear(ragdoll.root->GetTransform().Rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f), 0.01f));
    EXPECT_FALSE(walker.root->ActiveSelf());
    EXPECT_TRUE(ragdoll.root->ActiveSelf());
}

TEST(RagdollSetupWithoutRootsTest, TheSwapCanOnlyHappenWithBothRoots) {
    // Uses the bare engine instead of the fixture, whose constructor would set both roots. With
    // neither set, the call must come back with a single log that names playerObj.
    hl::test::PhysicsEngine run;
    auto* setup = hl::GameObject::Create("Handler")->AddComponent<RagdollSetup>();
    hl::test::TraceCapture trace;
    setup->ActivateRagdoll();
    const auto logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("playerObj"), std::string::npos);
}

TEST_F(RagdollSetupTest, TheHeldPropFliesOffWithOneKickPerSwap) {
    hl::GameObject* rod = hl::GameObject::Create("Rod", walker.bones[3]);  // in the left hand's arm
    rod->GetTransform().SetLocalPosition(Vec3(-0.5f, 0.0f, 0.2f));
    // Set free from the arm, since hiding the walker would otherwise hide the rod with it.
    rod->GetTransform().SetParent(nullptr);  // a loose prop beside the character
    hl::GameObject* look = hl::GameObject::Create("Look", &rod->GetTransform());
    look->AddComponent<hl::MeshFilter>(hl::Primitives::Cylinder());
    look->GetTransform().SetLocalScale(Vec3(0.05f, 1.0f, 0.05f));
    setup->Joint = &rod->GetTransform();
    // The second round shows that swaps do not pile up: still one collider, one body and the speed
    // of one kick.
    for (int swap = 0; swap < 2; ++swap) {
        setup->ActivateRagdoll();
        std::vector<hl::MeshCollider*> colliders;
        std::vector<hl::Rigidbody*> bodies;
        rod->GetComponents(colliders);
        rod->GetComponents(bodies);
        ASSERT_EQ(colliders.size(), 1u) << "swap " << swap;
        ASSERT_EQ(bodies.size(), 1u) << "swap " << swap;
        EXPECT_TRUE(colliders[0]->Convex());
        EXPECT_NE(colliders[0]->SharedMesh(), nullptr) << "the prop's mesh, found on its child";
        // An impulse changes speed by impulse over mass, so a body of mass 2 would leave at half
        // of kJointKick. In the second round the match also shows that the speed of the earlier
        // flight is gone.
        EXPECT_NEAR(bodies[0]->Velocity().y, RagdollSetup::kJointKick / bodies[0]->Mass(), 1e-5f) << "swap " << swap;
        EXPECT_EQ(bodies[0]->Velocity().x, 0.0f);
        // Lets the rod fly on, so the next swap starts from a body already in motion.
        Steps(30);
        EXPECT_NE(bodies[0]->Velocity(), Vec3(0.0f, RagdollSetup::kJointKick, 0.0f));
        ragdoll.root->SetActive(false);
        walker.root->SetActive(true);
    }
    // The swap is also an operation by name.
    ASSERT_NE(setup->FindOperation("ActivateRagdoll"), nullptr);
    // The loop ended with the ragdoll hidden again, so finding it active below is the work of this
    // call.
    EXPECT_TRUE(setup->CallOperation("ActivateRagdoll"));
    EXPECT_TRUE(ragdoll.root->ActiveSelf());
}

}  // namespace
