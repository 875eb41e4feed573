/*
 * Checks what rays find in the physics world: which collider comes first, at what distance, and
 * how triggers, bodies, scale, capsule axes and meshes change the answer. Tests build colliders on
 * GameObjects, cast from known points and compare the hits with distances worked out by hand. The
 * world holds its own poses, so a transform moved by hand reaches the rays only after
 * Physics::SyncTransforms or a step. Mesh edits need a further call: the collider keeps its old
 * shape until the mesh is assigned to it again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/AllocationCounter.h"

namespace hl::test {
namespace {

using PhysicsQueryTest = PhysicsScene;

// There is no Rigidbody, so a hit on this box reports a null rigidbody. The position is set before
// the collider is added, which lets tests cast at it at once, with no sync or step between.
GameObject* StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
    GameObject* g = GameObject::Create(name);
    g->GetTransform().SetPosition(position);
    g->AddComponent<BoxCollider>(size);
    return g;
}

TEST_F(PhysicsQueryTest, ARayHitsTheNearestColliderWithItsPointNormalAndDistance) {
    // The far box is created first, so finding the near one shows that distance decides and not
    // the order of creation.
    StaticBox("Far", Vec3(0.0f, 0.0f, 10.0f), Vec3(1.0f));
    GameObject* near = StaticBox("Near", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)), hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The box is 1 deep around z = 5, so its front face is at 4.5. The normal points back towards
    // the ray's origin.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 4.0f)) << "beyond the ray's length";
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, -1.0f)));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f))) << "a ray without a direction hits nothing";
}

TEST_F(PhysicsQueryTest, TriggersAndBodiesAreSeenAsAsked) {
    GameObject* zone = StaticBox("Zone", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f));
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* wall = StaticBox("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    Rigidbody* body = Body<SphereCollider>("Ball", Vec3(0.0f, 0.0f, 8.0f), 1.0f, 0.5f);
    body->SetUseGravity(false);
    const Ray ray(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), wall) << "triggers are skipped by default";
    // With triggers asked for, the zone at z = 3 comes before the wall at z = 5.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::kInfinity, QueryTriggers::Collide));
    EXPECT_EQ(&hit.collider->GetGameObject(), zone);
    // No sync or step follows, so switching the object off has to take its collider out of the
    // queries immediately. The next surface is the ball's, at 8 - 0.5 = 7.5.
    wall->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.rigidbody, body) << "the wall switched off: the ball behind it";
    EXPECT_EQ(hit.collider, body->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, QueriesSeeHandMovesAfterSyncTransformsOrTheNextStep) {
    GameObject* box = StaticBox("Box", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    const Ray ray(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    RaycastHit hit;
    // The front face should move from 4.5 to 7.5, so the two distances below tell the old pose
    // from the new one.
    box->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 8.0f));
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "not pushed yet: the world still has it where it was";
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

    // A body under a scaled parent, and a child collider of a body: poses and sizes from the world.
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale(Vec3(3.0f));
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    // The parent's scale of 3 turns the centre offset into -1.5 and the size into 3. With the
    // parent at z = 5, the box then runs from z = 2 to z = 5.
    child->AddComponent<BoxCollider>(Vec3(1.0f))->SetCenter(Vec3(0.0f, 0.0f, -0.5f));
    // The body sits on the parent and the collider on the child, so a hit must name the child's
    // collider together with the parent's body. Being kinematic, the body stays where its
    // transform is put during the step.
    parent->AddComponent<Rigidbody>()->SetKinematic(true);
    parent->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 5.0f));
    // The step does the work of SyncTransforms here and carries the parent's move into the world.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)), hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), child);
    EXPECT_EQ(hit.rigidbody, parent->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 5.0f - 1.5f - 1.5f, 1e-3f) << "centre and size scaled by 3";
    Vec3 min, max;
    child->GetComponent<BoxCollider>()->Bounds(min, max);
    EXPECT_NEAR(min.z, 2.0f, 1e-3f);
    EXPECT_NEAR(max.z, 5.0f, 1e-3f);
}

TEST(PhysicsQueryCasesTest, CapsulesTakeTheirAxisAndTheirScales) {
    struct Case {
        const char* what;
        CapsuleCollider::Direction direction;
        Vec3 scale;
        Vec3 from, along;
        // The start distance of 5 less the extent the ray meets: 5 - 1.5 = 3.5 along the height
        // and 5 - 0.5 = 4.5 across it. A cross scale of 2 makes the radius 1 and gives 4, and a
        // height scale of 2 makes the half height 3 and gives 2.
        float distance;
    };
    // Capsule radius 0.5, height 3, at the origin; rays start 5 away.
    const Case cases[] = {
        {"along its height (y)", CapsuleCollider::Direction::Y, Vec3(1.0f), Vec3(0, 5, 0), Vec3(0, -1, 0), 3.5f},
        {"across it", CapsuleCollider::Direction::Y, Vec3(1.0f), Vec3(5, 0, 0), Vec3(-1, 0, 0), 4.5f},
        {"along x", CapsuleCollider::Direction::X, Vec3(1.0f), Vec3(5, 0, 0), Vec3(-1, 0, 0), 3.5f},
        {"along z, cross axes scaled by 2 and 1: radius by the larger", CapsuleCollider::Direction::Z, Vec3(2, 1, 1),
         Vec3(0, 5, 0), Vec3(0, -1, 0), 4.0f},
        {"height scaled along its axis", CapsuleCollider::Direction::Y, Vec3(1, 2, 1), Vec3(0, 5, 0), Vec3(0, -1, 0), 2.0f},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so the ray cannot meet a capsule left by the case before.
        PhysicsEngine run;
        GameObject* g = GameObject::Create("Capsule");
        g->GetTransform().SetLocalScale(c.scale);
        g->AddComponent<CapsuleCollider>(0.5f, 3.0f, c.direction);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(c.from, c.along), hit)) << c.what;
        // NOTE: rays against rounded convex shapes are found iteratively, to about 5 mm.
        EXPECT_NEAR(hit.distance, c.distance, 0.01f) << c.what;
    }
}

// A flat square of two triangles at height 0, one metre from the centre to each edge.
MeshPtr Square(float height) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Square";
    mesh->vertices = {{-1, height, -1}, {1, height, -1}, {1, height, 1}, {-1, height, 1}};
    // Two triangles share the diagonal from vertex 0 to vertex 2. Their winding gives normals
    // along +y by the right-hand rule, towards the ball and the downward rays.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

TEST_F(PhysicsQueryTest, AMeshColliderTakesItsMeshAgainWhenAssignedAndRefitsInPlace) {
    GameObject* floor = GameObject::Create("Floor");
    MeshPtr mesh = Square(0.0f);
    floor->AddComponent<MeshFilter>(mesh);
    // No mesh is passed, and the MeshFilter is already on the object, so the collider can take its
    // mesh from there.
    auto* collider = floor->AddComponent<MeshCollider>();
    EXPECT_EQ(collider->SharedMesh(), mesh) << "it takes its object's mesh when it has none";
    EXPECT_EQ(collider->CookedVersion(), mesh->Version());
    Rigidbody* ball = Body<SphereCollider>("Ball", Vec3(0.0f, 2.0f, 0.0f), 1.0f, 0.25f);
    Steps(100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f) << "the ball rests on the mesh";

    // At x and z of 0.5 the ray passes about 0.7 from the ball's axis, clear of its 0.25 radius,
    // so it can only meet the mesh.
    const Ray down(Vec3(0.5f, 5.0f, 0.5f), Vec3(0.0f, -1.0f, 0.0f));
    RaycastHit hit;
    // Only positions change. The vertex and index counts stay as they were, which is the condition
    // for the refit without allocation below.
    for (Vec3& v : mesh->vertices) v.y = 1.0f;
    mesh->MarkChanged();
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << "an edit not assigned again is not seen";
    {
        // Scoped to the assignment alone, so that nothing else in the test is counted.
        AllocationCounter counter;
        collider->SetSharedMesh(mesh);
        EXPECT_EQ(counter.Count(), 0u) << "the same counts refit in place";
    }
    EXPECT_EQ(collider->CookedVersion(), mesh->Version());
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);

    // A different mesh is taken whole; a broken one leaves the collider empty, with one message.
    collider->SetSharedMesh(Square(2.0f));
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    auto broken = Square(3.0f);
    // The square has four vertices, so index 99 points past the end of them.
    broken->indices[4] = 99;
    hl::test::TraceCapture trace;
    collider->SetSharedMesh(broken);
    // A valid mesh goes in between the two broken assignments, so the single message expected
    // below also shows that the second failure is not reported again.
    collider->SetSharedMesh(Square(4.0f));
    collider->SetSharedMesh(broken);
    // From y = 5 a length of 4.5 reaches down to 0.5, far enough to hit a square left over at
    // height 1, 2, 3 or 4.
    EXPECT_FALSE(Physics::Raycast(down, hit, 4.5f)) << "nothing to hit";
    EXPECT_EQ(trace.Events("log").size(), 1u);
}

TEST_F(PhysicsQueryTest, AConvexMeshMovesWithADynamicBodyAndAConcaveOneIsTakenAsConvexThere) {
    Ground();
    hl::test::TraceCapture trace;
    for (bool convex : {true, false}) {
        GameObject* g = GameObject::Create(convex ? "Convex" : "Concave");
        g->GetTransform().SetPosition(Vec3(convex ? -3.0f : 3.0f, 2.0f, 0.0f));
        // Both objects use the same cube and differ only in the convex flag, so they should come
        // to rest at the same height.
        g->AddComponent<MeshCollider>(Primitives::Cube(), convex);
        g->AddComponent<Rigidbody>();
    }
    Steps(150);
    for (const char* name : {"Convex", "Concave"}) {
        const GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr);
        // A unit cube resting on the ground's top face at 0 has its centre at 0.5.
        EXPECT_NEAR(g->GetTransform().Position().y, 0.5f, 0.05f) << name << " rests on its unit cube";
    }
    EXPECT_EQ(trace.Events("log").size(), 1u) << "one warning for the concave mesh on a dynamic body";
}

}  // namespace
}  // namespace hl::test
