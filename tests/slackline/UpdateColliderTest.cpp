/*
 * Checks that a rope's mesh collider is switched on and refitted to the moving mesh while the rope
 * works, and left alone otherwise. The fixture supplies the rope and the traveller; the tests add
 * the keeper component, run engine frames and look at the collider, partly by casting a ray down
 * onto it. The rope starts idle, so SetUpRope has to come before any frame that is expected to
 * switch the collider on.
 */
#include "rope/UpdateCollider.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/math/Ray.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "tests/slackline/RopeScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

using hl::GameObject;
using hl::Vec3;

class UpdateColliderTest : public slacktest::RopeScene {};

TEST_F(UpdateColliderTest, TheColliderKeeperFindsTheRopeOnItsNearestAncestor) {
    GameObject* child = GameObject::Create("RopeCollider", &ropeObject->GetTransform());
    auto* keeper = child->AddComponent<UpdateCollider>();
    Frames(1);
    EXPECT_EQ(keeper->Rope.Get(), rope);
}

TEST_F(UpdateColliderTest, TheRopesColliderFollowsItsMeshWhileTheRopeWorks) {
    // A strip under the rope standing in for its mesh, bent in place the way the rope mesh is.
    auto mesh = std::make_shared<hl::Mesh>();
    mesh->vertices = {{-1, 10, 0}, {1, 10, 0}, {1, 10, 20}, {-1, 10, 20}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    auto* filter = ropeObject->AddComponent<hl::MeshFilter>(mesh);
    auto* collider = ropeObject->AddComponent<hl::MeshCollider>(mesh, false);
    collider->SetEnabled(false);
    auto* keeper = ropeObject->AddComponent<UpdateCollider>();
    keeper->MFilter = filter;
    keeper->MCollider = collider;
    // Starts at y 20 over x 0, z 5, well inside the strip's edges, so the y of a hit reads the
    // strip's height as the collider knows it.
    const hl::Ray down(Vec3(0.0f, 20.0f, 5.0f), Vec3(0.0f, -1.0f, 0.0f));
    hl::RaycastHit hit;

    Frames(2);
    EXPECT_FALSE(collider->IsEnabled()) << "an idle rope leaves its collider alone";
    SetUpRope();
    Frames(1);
    EXPECT_TRUE(collider->IsEnabled());
    ASSERT_TRUE(hl::Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-4f);

    const auto bend = [&](float y) {
        for (Vec3& v : mesh->vertices) v.y = y;
        mesh->MarkChanged();
    };
    bend(9.0f);
    {
        hl::test::AllocationCounter counter;
        Frames(1);
        EXPECT_EQ(counter.Count(), 0u) << "the collider is refitted in place";
    }
    ASSERT_TRUE(hl::Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 9.0f, 1e-4f);
    EXPECT_EQ(collider->CookedVersion(), mesh->Version());

    collider->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(collider->IsEnabled()) << "switched back on while the rope works";

    rope->CanWork = false;  // after a fall the rope stops following, and so does its collider
    // The mesh is now at 8, so a hit still at 9 shows the collider kept its last refit.
    bend(8.0f);
    Frames(1);
    ASSERT_TRUE(hl::Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 9.0f, 1e-4f);
}

}  // namespace
