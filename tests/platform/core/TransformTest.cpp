/*
 * Checks transform hierarchies against matrices built separately with glm, over every pairing of a
 * set of sample poses. Place gives an object a local pose, and Expected multiplies the same poses
 * down the chain to predict the world matrix. Further tests move objects between parents, keeping
 * either world or local values, and change ancestors between reads to catch stale cached poses.
 * Results are compared within tolerances, since the two ways of computing them round differently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// Poses to hang transforms from: plain, turned, stretched unevenly, mirrored.
struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
};
// The order matters: the first test picks its leaf pose as kPoses[3]. No scale has a zero
// component, so each of these poses can be inverted.
const std::vector<Pose> kPoses = {
    {"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved and turned", {3, -2, 5}, {20, 70, -35}, {1, 1, 1}},
    {"uniformly scaled", {-1, 4, 2}, {0, 45, 0}, {2.5f, 2.5f, 2.5f}},
    {"turned and stretched unevenly", {1, 2, 3}, {30, -60, 15}, {2, 0.5f, 3}},
    {"mirrored", {0, 1, -4}, {10, 200, 5}, {-1, 1, 2}},
};

// The world matrix built independently: translate, rotate, scale down the chain.
Mat4 Expected(const std::vector<const Pose*>& chain) {
    // The chain lists the root first, and an empty one gives the identity. Matrices apply from
    // right to left, so each level scales, then turns, then moves: with scale 2, no turn and
    // position (1, 2, 3), the point (1, 0, 0) goes to (2, 0, 0) and then to (3, 2, 3).
    Mat4 m(1.0f);
    for (const Pose* p : chain) {
        m = m * glm::translate(Mat4(1.0f), p->position) * glm::mat4_cast(Quaternion::Euler(p->euler)) *
            glm::scale(Mat4(1.0f), p->scale);
    }
    return m;
}

using test::RotationNear;
using test::VecNear;

// Sets local values only, so the result does not depend on whether the parent is placed before or
// after the child.
Transform& Place(GameObject* g, const Pose& p) {
    Transform& t = g->GetTransform();
    t.SetLocalPosition(p.position);
    t.SetLocalEulerAngles(p.euler);
    t.SetLocalScale(p.scale);
    return t;
}

class TransformTest : public ::testing::Test {
protected:
    test::TestEngine engine;
};

TEST_F(TransformTest, PointsGoToTheWorldAndBackUnderEveryKindOfParent) {
    const Vec3 probes[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 7}, {-5, 4, 1}};
    for (const Pose& grand : kPoses) {
        for (const Pose& mid : kPoses) {
            SCOPED_TRACE(std::string(grand.name) + " > " + mid.name);
            GameObject* a = GameObject::Create("a");
            GameObject* b = GameObject::Create("b", &a->GetTransform());
            GameObject* c = GameObject::Create("c", &b->GetTransform());
            Place(a, grand);
            Place(b, mid);
            Transform& leaf = Place(c, kPoses[3]);
            // The same three objects are checked as a root, a child and a grandchild, each against
            // the product of the poses down to its own level.
            const std::vector<std::pair<Transform*, Mat4>> levels = {
                {&a->GetTransform(), Expected({&grand})},
                {&b->GetTransform(), Expected({&grand, &mid})},
                {&leaf, Expected({&grand, &mid, &kPoses[3]})},
            };
            for (const auto& [t, world] : levels) {
                const std::string who = t->GetGameObject().name;
                const Mat4 inverse = glm::inverse(world);
                // Points are extended with w = 1 below so that the translation counts. Vectors and
                // directions are checked only by going out and back, not against the matrix.
                for (const Vec3& p : probes) {
                    EXPECT_TRUE(VecNear(t->TransformPoint(p), Vec3(world * Vec4(p, 1.0f)), 1e-3f))
                        << who + " to world";
                    // Roots take a shortcut here; it must agree with the full inverse.
                    EXPECT_TRUE(VecNear(t->InverseTransformPoint(p), Vec3(inverse * Vec4(p, 1.0f)), 1e-3f))
                        << who + " from world";
                    EXPECT_TRUE(VecNear(t->TransformPoint(t->InverseTransformPoint(p)), p, 1e-3f))
                        << who + " round trip";
                    EXPECT_TRUE(VecNear(t->InverseTransformVector(t->TransformVector(p)), p, 1e-3f))
                        << who + " vector round trip";
                    EXPECT_TRUE(VecNear(t->InverseTransformDirection(t->TransformDirection(p)), p, 1e-3f))
                        << who + " direction round trip";
                }
            }
            // Setting world values lands them exactly, whatever the parents do.
            const Vec3 target(4, -3, 2);
            const Quat turn = Quaternion::Euler({15, 100, -20});
            leaf.SetPosition(target);
            // The rotation is set after the position and must leave it alone, because an object
            // turns about its own origin. Both are read back only after both have been set.
            leaf.SetRotation(turn);
            EXPECT_TRUE(VecNear(leaf.Position(), target, 1e-3f)) << "world position set";
            EXPECT_TRUE(RotationNear(leaf.Rotation(), turn)) << "world rotation set";
            engine.DestroyImmediate(a);
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    for (const Pose& from : kPoses) {
        for (const Pose& to : kPoses) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            GameObject* oldParent = GameObject::Create("old");
            GameObject* newParent = GameObject::Create("new");
            Place(oldParent, from);
            Place(newParent, to);
            GameObject* child = GameObject::Create("child", &oldParent->GetTransform());
            Transform& t = Place(child, {"child", {1, 2, -1}, {5, 30, 60}, {1.5f, 1.5f, 1.5f}});
            // Copied before the move, because the same getters answer relative to the new parent
            // afterwards.
            const Vec3 position = t.Position();
            const Quat rotation = t.Rotation();
            const Vec3 scale = t.LossyScale();

            t.SetParent(&newParent->GetTransform(), true);
            EXPECT_TRUE(VecNear(t.Position(), position, 1e-3f)) << "position kept";
            EXPECT_TRUE(RotationNear(t.Rotation(), rotation)) << "rotation kept";
            EXPECT_TRUE(VecNear(t.LossyScale(), scale, 1e-3f)) << "scale kept";

            // Read under the new parent and carried unchanged to the old one, so the world
            // position changes in the second move. The tolerance there is tight because local
            // values are kept, not computed again.
            const Vec3 local = t.LocalPosition();
            t.SetParent(&oldParent->GetTransform(), false);
            EXPECT_TRUE(VecNear(t.LocalPosition(), local, 1e-6f)) << "local values kept";

            t.SetParent(nullptr, true);
            // The last move started under the old parent, so the expected position comes from the
            // `from` pose applied to the carried local position, and `to` plays no part.
            EXPECT_TRUE(VecNear(t.Position(), Vec3(Expected({&from}) * Vec4(local, 1.0f)), 1e-3f))
                << "back at the root";
            engine.DestroyImmediate(oldParent);
            engine.DestroyImmediate(newParent);
            // The child was moved to the root above and hangs under neither parent by now, so it
            // is destroyed by its own call.
            engine.DestroyImmediate(child);
        }
    }
}

TEST_F(TransformTest, ACachedWorldPoseFollowsEveryChangeAboveIt) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    GameObject* c = GameObject::Create("c", &b->GetTransform());
    GameObject* other = GameObject::Create("other");
    Transform& leaf = c->GetTransform();
    leaf.SetLocalPosition({0, 0, 1});
    // Each call reads the leaf's world position and so refreshes its cache. The changes are made
    // between such reads, when a missed invalidation would show as the old value.
    const auto probe = [&] { return leaf.Position(); };

    EXPECT_TRUE(VecNear(probe(), {0, 0, 1}, 1e-5f)) << "start";  // caches every level
    a->GetTransform().SetLocalPosition({10, 0, 0});
    EXPECT_TRUE(VecNear(probe(), {10, 0, 1}, 1e-5f)) << "grandparent moved";
    (void)b->GetTransform().Position();  // the middle is fresh again, the leaf not yet read
    // The turn carries the leaf's offset from (0, 0, 1) to (1, 0, 0), which gives 10 + 1 = 11 on
    // x. Stretching the middle object by 3 along its z then makes the offset 3 and x = 13.
    a->GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(VecNear(probe(), {11, 0, 0}, 1e-5f)) << "grandparent turned";
    b->GetTransform().SetLocalScale({1, 1, 3});
    EXPECT_TRUE(VecNear(probe(), {13, 0, 0}, 1e-5f)) << "parent stretched";

    other->GetTransform().SetLocalPosition({0, 5, 0});
    (void)probe();
    // The middle object keeps its zero position and its stretch but loses the turn of its former
    // parent, so the leaf's offset points along z again: (0, 5, 0) + (0, 0, 3).
    b->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_TRUE(VecNear(probe(), {0, 5, 3}, 1e-5f)) << "parent moved under another object, local values kept";
    (void)probe();
    other->GetTransform().SetLocalPosition({0, 6, 0});
    EXPECT_TRUE(VecNear(probe(), {0, 6, 3}, 1e-5f)) << "new grandparent moved";
    // The leaf's direct parent is still `b`, so this also shows that IsChildOf looks further up
    // than one level.
    EXPECT_TRUE(leaf.IsChildOf(other->GetTransform()));
    EXPECT_FALSE(leaf.IsChildOf(a->GetTransform()));
}

TEST_F(TransformTest, WorldAndLocalPosesFollowTheParent) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({0, 0, 2});
    parent->GetTransform().SetPosition({1, 0, 0});
    // The child's offset of 2 along z becomes 2 along x, which puts it at 1 + 2 = 3.
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    // A quarter turn about +y carries +z onto +x.
    EXPECT_TRUE(test::VecNear(child->GetTransform().Position(), Vec3(3, 0, 0), 1e-5f));
    EXPECT_TRUE(test::VecNear(child->GetTransform().Forward(), Vec3(1, 0, 0), 1e-5f));

    child->GetTransform().SetParent(nullptr, true);
    EXPECT_TRUE(test::VecNear(child->GetTransform().Position(), Vec3(3, 0, 0), 1e-5f));
    // The child had no turn of its own before. Keeping the world pose at the root means that the
    // parent's 90 degrees are now stored in the child itself.
    EXPECT_NEAR(child->GetTransform().EulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace hl
