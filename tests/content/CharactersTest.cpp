// The characters as built: named bones in their tree, the walker's rod with its landing spots and
// hand targets, the rider's trolley, the bird; and every clip of a character's controller finding
// its bones.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/assets/CharacterAnimation.h"
#include "content/assets/Characters.h"
#include "content/assets/Humanoid.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "tests/content/CharacterScene.h"

namespace {

using content::HumanBone;
using hl::Vec3;

// Builds the walker, the rider, crowd people and the bird inside an engine build scope and reads
// back their transforms, meshes and controllers. No frame is ever ticked, so positions are those
// of the pose as built, changed only where a test turns the walker or its rod itself. Bones are
// looked up by path from the character's root and compared by address with the pointers the
// builder handed out, which ties the names used by clips to the objects used by code. The last
// test relies on the same paths for the controllers' curves and the limbs of the humanoid avatar.
class CharactersTest : public hl::test::CharacterScene {};

// Every humanoid bone hangs under its parent bone, is found at its path and, apart from the
// shoulders, shows a mesh.
void ExpectHumanoidBones(const content::Humanoid& h) {
    // A fatal assertion returns from this helper only, so the calling test still goes on to the
    // next person.
    ASSERT_NE(h.root, nullptr);
    for (int i = 0; i < content::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        SCOPED_TRACE(std::string(content::BoneName(bone)));
        hl::Transform& t = h.Bone(bone);
        EXPECT_EQ(t.GetGameObject().name, content::BoneName(bone));
        // Comparing addresses proves that the path leads to this very bone, not to another object
        // of the same name.
        EXPECT_EQ(h.root->GetTransform().Find(content::BonePath(bone)), &t);
        const HumanBone parent = content::ParentBone(bone);
        // HumanBone::Count stands for no parent bone, so such a bone must hang directly under the
        // root.
        EXPECT_EQ(t.Parent(), parent == HumanBone::Count ? &h.root->GetTransform() : &h.Bone(parent));
        const bool shows = t.GetGameObject().GetComponent<hl::MeshFilter>() != nullptr;
        const bool shoulder = bone == HumanBone::LeftShoulder || bone == HumanBone::RightShoulder;
        // This works both ways: a shoulder with a mesh fails just as any other bone without one
        // does.
        EXPECT_EQ(shows, !shoulder);
    }
}

TEST_F(CharactersTest, EveryPersonStandsOnTheNamedBonesUnderTheirParentsWithMeshesOnThem) {
    hl::Engine::BuildScope scope(engine);
    ExpectHumanoidBones(content::BuildWalker().body);
    ExpectHumanoidBones(content::BuildRider().body);
    for (int i = 0; i < 7; ++i) ExpectHumanoidBones(content::BuildCrowdPerson("Person", i));
}

TEST_F(CharactersTest, PeopleAreChunkyWithABigHeadAndStandOnTheirSoles) {
    hl::Engine::BuildScope scope(engine);
    const content::Humanoid walker = content::BuildWalker().body;
    // Bounds of every part in the root's space, in the rest pose.
    Vec3 lo(1e9f), hi(-1e9f);
    // Stays zero if the head has no mesh, and then the proportion check at the end fails.
    float headHeight = 0.0f;
    for (int i = 0; i < content::kHumanBoneCount; ++i) {
        const hl::Transform& t = walker.Bone(static_cast<HumanBone>(i));
        const auto* filter = t.GetGameObject().GetComponent<hl::MeshFilter>();
        // Shoulders carry no mesh and so add nothing to the bounds.
        if (filter == nullptr) continue;
        Vec3 a, b;
        filter->mesh->Bounds(a, b);
        if (static_cast<HumanBone>(i) == HumanBone::Head) headHeight = b.y - a.y;
        // Two opposite corners give the full extent of a part as long as its axes line up with the
        // root's; taking both the minimum and the maximum of each also copes with an axis that
        // points the other way.
        for (const Vec3& corner : {a, b}) {
            // From the bone's space to the world and back into the root's, so the result does not
            // depend on where the walker stands.
            const Vec3 p = walker.root->GetTransform().InverseTransformPoint(t.TransformPoint(corner));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    EXPECT_NEAR(lo.y, 0.0f, 0.01f) << "the root is at the soles";
    EXPECT_NEAR(hi.y, content::humanoid::kHeight, 0.03f);
    // A head of more than 0.24 of the height makes the person less than about 1 / 0.24 = 4.2 heads
    // tall.
    EXPECT_GT(headHeight, 0.24f * content::humanoid::kHeight) << "a large head";
}

TEST_F(CharactersTest, TheWalkersRodCarriesLandingSpotsAtItsEndsHandTargetsAndALooseRodInTheRightHand) {
    hl::Engine::BuildScope scope(engine);
    const content::WalkerRig w = content::BuildWalker();
    hl::Transform& root = w.body.root->GetTransform();
    // Fatal, as are the two checks of the sides below, because these pointers are followed right
    // after.
    ASSERT_EQ(root.Find("Rod"), w.rod);
    hl::Transform* left = w.rod->Find("LeftSide");
    hl::Transform* right = w.rod->Find("RightSide");
    ASSERT_EQ(left, w.leftSide);
    ASSERT_EQ(right, w.rightSide);
    // Near either end, on top of the rod, the left one on the walker's left (-x).
    EXPECT_LT(left->LocalPosition().x, -content::walker::kRodHalfLength * 0.8f);
    // Beyond 0.8 of the half length means within the outer fifth of that side of the rod.
    EXPECT_GT(right->LocalPosition().x, content::walker::kRodHalfLength * 0.8f);
    // Local y is measured from the rod's own origin, so the spot must lie about one radius above
    // it; the factor 0.99 leaves room for rounding.
    EXPECT_GE(left->LocalPosition().y, content::walker::kRodRadius * 0.99f);
    EXPECT_EQ(w.rod->Find("LeftHandTarget"), w.leftHandTarget);
    EXPECT_EQ(w.rod->Find("RightHandTarget"), w.rightHandTarget);
    // The rod is held in front of the belly, within reach of both shoulders.
    for (hl::Transform* target : {w.leftHandTarget, w.rightHandTarget}) {
        // Each target is measured from the upper arm of its own side, where the arm begins.
        const hl::Transform& shoulder = w.body.Bone(target == w.leftHandTarget ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm);
        // The two arm lengths added up are the reach of a fully stretched arm, so at any greater
        // distance the hand could not get to its target.
        EXPECT_LT(glm::length(target->Position() - shoulder.Position()),
                  content::humanoid::kUpperArmLength + content::humanoid::kLowerArmLength);
        EXPECT_GT(target->Position().z, 0.2f);
    }
    ASSERT_NE(w.fakeRod, nullptr);
    EXPECT_EQ(w.fakeRod->GetGameObject().name, "FakeRod");
    // As a child of the hand, this rod moves with the hand and not with the rod that carries the
    // landing spots.
    EXPECT_EQ(w.fakeRod->Parent(), &w.body.Bone(HumanBone::RightHand));
    EXPECT_FALSE(w.fakeRod->GetGameObject().ActiveSelf()) << "shown only for the celebration";
}

// A bird that lands takes the spot's Euler angles less a quarter turn of roll (0, 0, -90).
TEST_F(CharactersTest, ABirdLandingOnEitherEndOfTheRodSitsUprightOnItWhateverTheRollAndHeading) {
    hl::Engine::BuildScope scope(engine);
    const content::WalkerRig w = content::BuildWalker();
    // Three headings, three rolls and two ends make 18 cases, with both signs of each angle and
    // zero among them.
    for (float heading : {0.0f, 35.0f, -120.0f}) {
        for (float roll : {-25.0f, 0.0f, 18.0f}) {
            w.body.root->GetTransform().SetEulerAngles(Vec3(0.0f, heading, 0.0f));
            w.rod->SetLocalEulerAngles(Vec3(0.0f, 0.0f, roll));
            for (hl::Transform* spot : {w.leftSide, w.rightSide}) {
                // The quarter turn is taken off the z angle before the rotation is built. With the
                // rod rolled by 18 degrees the spot has to read 108, because 108 - 90 = 18 gives
                // the bird the rod's own roll.
                const hl::Quat bird = hl::Quaternion::Euler(spot->EulerAngles() + Vec3(0.0f, 0.0f, -90.0f));
                SCOPED_TRACE("heading " + std::to_string(heading) + " roll " + std::to_string(roll));
                // Up and forward together fix the whole rotation; up alone would let the bird face
                // any way round.
                EXPECT_LT(hl::Mathf::Angle(bird * Vec3(0, 1, 0), w.rod->Up()), 0.5f) << "upright on the rod";
                EXPECT_LT(hl::Mathf::Angle(bird * Vec3(0, 0, 1), w.body.root->GetTransform().Forward()), 0.5f)
                    << "facing where the walker faces";
            }
        }
    }
}

TEST_F(CharactersTest, TheRiderHangsUnderItsTrolleyWithTheGripsOverItsShoulders) {
    hl::Engine::BuildScope scope(engine);
    const content::RiderRig r = content::BuildRider();
    hl::Transform& root = r.body.root->GetTransform();
    ASSERT_EQ(root.Find("Trolley"), r.trolley);
    EXPECT_EQ(r.trolley->Find("LeftGrip"), r.leftGrip);
    EXPECT_EQ(r.trolley->Find("RightGrip"), r.rightGrip);
    // The root rides the line; the body hangs below it, each grip straight above its shoulder.
    EXPECT_LT(r.body.Bone(HumanBone::Head).Position().y, r.leftGrip->Position().y);
    for (const auto& [grip, shoulder] : {std::pair{r.leftGrip, HumanBone::LeftUpperArm}, std::pair{r.rightGrip, HumanBone::RightUpperArm}}) {
        // Runs from the shoulder to the grip: almost nothing sideways, and upwards by less than a
        // stretched arm.
        const Vec3 reach = grip->Position() - r.body.Bone(shoulder).Position();
        EXPECT_NEAR(reach.x, 0.0f, 0.02f);
        EXPECT_GT(reach.y, 0.0f);
        EXPECT_LT(reach.y, content::humanoid::kUpperArmLength + content::humanoid::kLowerArmLength);
    }
}

TEST_F(CharactersTest, TheBirdHasItsNamedBonesWingsOnEitherSide) {
    hl::Engine::BuildScope scope(engine);
    const content::BirdRig bird = content::BuildBird();
    for (int i = 0; i < content::kBirdBoneCount; ++i) {
        const auto bone = static_cast<content::BirdBone>(i);
        EXPECT_EQ(bird.root->GetTransform().Find(content::BonePath(bone)), &bird.Bone(bone)) << content::BoneName(bone);
        // Unlike the humanoids with their bare shoulders, the bird has a mesh on each of its
        // bones.
        EXPECT_NE(bird.Bone(bone).GetGameObject().GetComponent<hl::MeshFilter>(), nullptr);
    }
    // Left is -x, the same side as for the walker's rod.
    EXPECT_LT(bird.Bone(content::BirdBone::LeftWing).Position().x, 0.0f);
    EXPECT_GT(bird.Bone(content::BirdBone::RightWing).Position().x, 0.0f);
}

// --- clips against the bones they drive ---------------------------------------------------------

struct Cast {
    const char* name;
    // Makes a new character on each call and returns only its root, which is all the path lookup
    // needs.
    std::function<hl::GameObject*()> build;
    const std::shared_ptr<const hl::AnimatorController>& (*controller)();
};

// Curves name their bones by path, so a bone renamed or moved in the tree without its clips shows
// up here with the state and the path.
TEST_F(CharactersTest, EveryCurveOfEveryClipOfACharactersControllerFindsItsBone) {
    const Cast casts[] = {
        {"walker", [] { return content::BuildWalker().body.root; }, content::WalkerController},
        {"rider", [] { return content::BuildRider().body.root; }, content::RiderController},
        {"crowd", [] { return content::BuildCrowdPerson("Person", 0).root; }, content::CrowdController},
        {"bird", [] { return content::BuildBird().root; }, content::BirdController},
    };
    hl::Engine::BuildScope scope(engine);
    for (const Cast& cast : casts) {
        SCOPED_TRACE(cast.name);
        hl::GameObject* root = cast.build();
        const hl::AnimatorController& controller = *cast.controller();
        EXPECT_EQ(controller.Validate(), "");
        // Counted so that a controller without any curves fails below, where otherwise the loops
        // would pass having checked nothing.
        int curves = 0;
        for (int l = 0; l < controller.LayerCount(); ++l) {
            for (const hl::AnimatorState& state : controller.Layer(l).states) {
                if (state.clip == nullptr) continue;  // an overlay layer idling
                for (const hl::BoneCurve& curve : state.clip->Curves()) {
                    ++curves;
                    EXPECT_NE(root->GetTransform().Find(curve.path), nullptr) << state.name << ": " << curve.path;
                }
            }
        }
        EXPECT_GT(curves, 0);
    }
    // The avatar is asked for without naming a character, so its limb paths are the same for
    // everybody. One person is enough here, since the first test finds the bones of the walker,
    // the rider and the crowd at the same paths.
    const content::Humanoid person = content::BuildCrowdPerson("Limbs", 1);
    for (auto goal : {hl::AvatarIKGoal::LeftHand, hl::AvatarIKGoal::RightHand, hl::AvatarIKGoal::LeftFoot, hl::AvatarIKGoal::RightFoot}) {
        const hl::LimbBones* limb = content::HumanoidAvatar()->FindLimb(goal);
        ASSERT_NE(limb, nullptr);
        for (const std::string* path : {&limb->upper, &limb->lower, &limb->end}) {
            EXPECT_NE(person.root->GetTransform().Find(*path), nullptr) << *path;
        }
    }
}

}  // namespace
