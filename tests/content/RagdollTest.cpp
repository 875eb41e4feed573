// The characters' ragdoll twins: a body on each bone they claim, wired to their character; dropped
// from an animated pose they start in it, fall, keep their elbows and knees bending the right way
// and come to rest on the ground without flying apart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "character/RagdollSetup.h"
#include "content/assets/CharacterAnimation.h"
#include "content/assets/Characters.h"
#include "content/labs/FootstepCounter.h"
#include "content/assets/Ragdolls.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/content/CharacterScene.h"

namespace {

using content::HumanBone;
using hl::Vec3;

// A character standing (or hanging) over the ground, its twin beside it.
struct Subject {
    hl::GameObject* character = nullptr;
    content::RagdollTwin twin;
    std::vector<std::string> claimed;  // bone names the twin's bodies stand for
    bool humanoid = true;
};

struct Kind {
    const char* name;
    std::function<Subject()> build;
};

Subject Walker() {
    Subject s;
    const content::WalkerRig w = content::BuildWalker();
    content::AddWalkerAnimator(*w.body.root)->SetBool("WalkOnRope", true);
    w.body.root->AddComponent<content::FootstepCounter>();
    s.character = w.body.root;
    s.twin = content::BuildWalkerRagdoll(w);
    return s;
}

Subject Rider() {
    Subject s;
    const content::RiderRig r = content::BuildRider();
    r.body.root->GetTransform().SetPosition(Vec3(0.0f, 2.3f, 0.0f));  // the line over the ground
    content::AddRiderAnimator(*r.body.root)->SetBool("WalkOnRope", true);
    s.character = r.body.root;
    s.twin = content::BuildRiderRagdoll(r);
    return s;
}

Subject Person() {
    Subject s;
    const content::Humanoid p = content::BuildCrowdPerson("Person", 1);
    content::AddCrowdAnimator(*p.root)->SetTrigger("Win");
    s.character = p.root;
    s.twin = content::BuildHumanoidRagdoll(p);
    return s;
}

Subject Bird() {
    Subject s;
    const content::BirdRig b = content::BuildBird();
    b.root->GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    content::AddBirdAnimator(*b.root);
    s.character = b.root;
    s.twin = content::BuildBirdRagdoll(b);
    s.humanoid = false;
    return s;
}

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

const Kind kKinds[] = {{"walker", Walker}, {"rider", Rider}, {"crowd person", Person}, {"bird", Bird}};

class RagdollsTest : public hl::test::CharacterScene, public ::testing::WithParamInterface<Kind> {
protected:
    Subject Build() {
        hl::Engine::BuildScope scope(engine);
        hl::GameObject* ground = hl::GameObject::Create("Ground");
        ground->GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<hl::BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
        return GetParam().build();
    }
};

std::vector<std::string> Names(const std::vector<hl::Transform*>& bones) {
    std::vector<std::string> names;
    for (const hl::Transform* t : bones) names.push_back(t->GetGameObject().name);
    return names;
}

TEST_P(RagdollsTest, TheTwinHasABodyOnEachBoneItClaimsWiredToTheCharactersBonesAndWaitsHidden) {
    const Subject s = Build();
    const content::RagdollTwin& twin = s.twin;
    ASSERT_NE(twin.setup, nullptr);
    const std::size_t expected = s.humanoid ? content::RagdollBones().size() : content::BirdRagdollBones().size();
    ASSERT_EQ(twin.bodies.size(), expected);
    ASSERT_EQ(twin.characterBones.size(), expected);
    std::vector<hl::Transform*> bodyBones;
    for (hl::Rigidbody* body : twin.bodies) bodyBones.push_back(&body->GetTransform());
    EXPECT_EQ(Names(bodyBones), Names(twin.characterBones)) << "each body sits on the twin's bone of the same name";
    for (std::size_t i = 0; i < expected; ++i) {
        EXPECT_TRUE(twin.characterBones[i]->IsChildOf(s.character->GetTransform()));
        EXPECT_TRUE(bodyBones[i]->IsChildOf(twin.root->GetTransform()));
    }
    // No body besides the claimed ones, and the setup's lists are the same pairs.
    std::vector<hl::Rigidbody*> all;
    twin.root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), expected);
    ASSERT_EQ(twin.setup->RagdollRig().size(), expected);
    ASSERT_EQ(twin.setup->PlayerRig().size(), expected);
    for (std::size_t i = 0; i < expected; ++i) {
        EXPECT_EQ(twin.setup->RagdollRig()[i].Get(), twin.bodies[i]);
        EXPECT_EQ(twin.setup->PlayerRig()[i].Get(), twin.characterBones[i]);
    }
    EXPECT_EQ(twin.setup->playerObj.Get(), &s.character->GetTransform());
    EXPECT_EQ(twin.setup->ragdollObj.Get(), &twin.root->GetTransform());
    EXPECT_FALSE(twin.root->ActiveSelf());
}

// The fold of a hinge limb in degrees: the child bone's direction in its parent bone's frame, read
// as a turn about x away from hanging straight down. Positive: a knee folding the shin back.
float Fold(const hl::Transform& parent, const hl::Transform& child) {
    const Vec3 d = hl::Quaternion::Inverse(parent.Rotation()) * (child.Rotation() * Vec3(0.0f, -1.0f, 0.0f));
    return std::atan2(-d.z, -d.y) * hl::Mathf::kRad2Deg;
}

TEST_P(RagdollsTest, DroppedFromAnAnimatedPoseItStartsThereFallsAndComesToRestWithoutFlyingApart) {
    const Subject s = Build();
    Seconds(1.0f);  // the character animates into its pose
    std::vector<Vec3> pose;
    for (const hl::Transform* bone : s.twin.characterBones) pose.push_back(bone->Position());

    s.twin.setup->ActivateRagdoll();
    EXPECT_FALSE(s.character->ActiveInHierarchy());
    EXPECT_TRUE(s.twin.root->ActiveInHierarchy());
    for (std::size_t i = 0; i < pose.size(); ++i) {
        EXPECT_LT(glm::length(s.twin.bodies[i]->GetTransform().Position() - pose[i]), 1e-4f) << s.twin.characterBones[i]->GetGameObject().name;
    }
    // Joints built in the rest pose do not yank the limbs at the first step.
    Frames(1);
    for (std::size_t i = 0; i < pose.size(); ++i) {
        EXPECT_LT(glm::length(s.twin.bodies[i]->GetTransform().Position() - pose[i]), 0.03f) << s.twin.characterBones[i]->GetGameObject().name;
    }

    float fastest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        for (const hl::Rigidbody* body : s.twin.bodies) {
            ASSERT_TRUE(hl::test::Finite(body->GetTransform().Position())) << frame;
            ASSERT_TRUE(hl::test::Finite(body->Velocity())) << frame;
            fastest = std::max(fastest, glm::length(body->Velocity()));
        }
    }
    EXPECT_LT(fastest, 12.0f) << "no body is flung";
    for (const hl::Rigidbody* body : s.twin.bodies) {
        EXPECT_LT(glm::length(body->Velocity()), 0.2f) << body->GetGameObject().name << " still moving";
        const float y = body->GetTransform().Position().y;
        EXPECT_GT(y, -0.05f) << body->GetGameObject().name << " sank into the ground";
        EXPECT_LT(y, 0.6f) << body->GetGameObject().name << " did not come down";
    }
    if (!s.humanoid) return;
    // Elbows fold forward and knees back, within their hinges.
    const auto bone = [&](HumanBone b) -> const hl::Transform& { return *s.twin.root->GetTransform().Find(content::BonePath(b)); };
    for (auto [upper, lower] : {std::pair{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg}, std::pair{HumanBone::RightUpperLeg, HumanBone::RightLowerLeg}}) {
        const float knee = Fold(bone(upper), bone(lower));
        EXPECT_GT(knee, -8.0f);
        EXPECT_LT(knee, 148.0f);
    }
    for (auto [upper, lower] : {std::pair{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm}, std::pair{HumanBone::RightUpperArm, HumanBone::RightLowerArm}}) {
        const float elbow = -Fold(bone(upper), bone(lower));
        EXPECT_GT(elbow, -8.0f);
        EXPECT_LT(elbow, 148.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, RagdollsTest, ::testing::ValuesIn(kKinds), [](const ::testing::TestParamInfo<Kind>& k) {
    std::string name = k.param.name;
    std::erase(name, ' ');
    return name;
});

}  // namespace
