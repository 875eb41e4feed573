// Colliders drawn as wireframes for the developer overlay, where the physics world holds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ColliderGizmos.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Gizmos.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

namespace cg = collider_gizmos;

// The comparison is strict and a NaN distance compares false, so a bad coordinate fails the check
// instead of slipping through.
bool Near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) { return glm::length(a - b) < tolerance; }

// Gizmos collects into one shared list, so it is emptied before drawing to keep earlier items out
// of the counts. The result is a copy, so a later call that clears the list leaves a vector
// already returned untouched.
std::vector<Gizmos::Item> Drawn(const Collider& collider) {
    Gizmos::Clear();
    DrawColliderGizmo(collider);
    return {Gizmos::Items().begin(), Gizmos::Items().end()};
}

class ColliderGizmosTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, although it is declared further
    // down, so physics is installed before a test adds its first collider.
    ColliderGizmosTest() { Physics::Install(engine); }
    // The objects have no parent, so the local scale set here is also their world scale. Pose and
    // scale are in place before the caller adds a collider.
    GameObject* Object(const std::string& name, const Vec3& position, const Quat& rotation = Quaternion::Identity(),
                       const Vec3& scale = Vec3(1.0f)) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform().SetPositionAndRotation(position, rotation);
        g->GetTransform().SetLocalScale(scale);
        return g;
    }
    test::TestEngine engine;
};

TEST_F(ColliderGizmosTest, ABoxShowsItsTwelveEdgesTurnedScaledAndOffsetWithItsObject) {
    const Quat turn = Quaternion::Euler(20.0f, 35.0f, -10.0f);
    GameObject* g = Object("Crate", Vec3(1.0f, 2.0f, 3.0f), turn, Vec3(3.0f, 1.0f, 0.25f));
    auto* box = g->AddComponent<BoxCollider>(Vec3(1.0f, 2.0f, 4.0f));
    box->SetCenter(Vec3(0.5f, 0.0f, -1.0f));
    const auto items = Drawn(*box);
    ASSERT_EQ(items.size(), 12u);

    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on x, y and z. For i = 5 the offset is (0.5, -1,
        // 2), which with the centre (0.5, 0, -1) gives the local corner (1, -1, 1).
        const Vec3 local = box->Center() + Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 1.0f : -1.0f, i & 4 ? 2.0f : -2.0f);
        corners.push_back(g->GetTransform().TransformPoint(local));
    }
    // Every edge joins two true corners and runs along one of the box's three scaled edge lengths.
    const float lengths[] = {1.0f * 3.0f, 2.0f * 1.0f, 4.0f * 0.25f};
    // The scaled lengths are 3, 2 and 1. They differ by far more than the tolerance, so an edge
    // can count towards one length at most, and four of each accounts for the twelve lines.
    // Diagonals between true corners would pass the corner check but fail this one.
    int perLength[3] = {0, 0, 0};
    for (const Gizmos::Item& line : items) {
        EXPECT_EQ(line.shape, Gizmos::Shape::Line);
        EXPECT_EQ(line.color, cg::kStatic);
        for (const Vec3& end : {line.a, line.b}) {
            EXPECT_TRUE(std::any_of(corners.begin(), corners.end(), [&](const Vec3& c) { return Near(c, end, 1e-3f); }));
        }
        const float length = glm::length(line.b - line.a);
        for (int k = 0; k < 3; ++k) perLength[k] += std::abs(length - lengths[k]) < 1e-3f ? 1 : 0;
    }
    EXPECT_EQ(perLength[0], 4);
    EXPECT_EQ(perLength[1], 4);
    EXPECT_EQ(perLength[2], 4);
    EXPECT_EQ(Gizmos::color, Color::kWhite) << "the caller's colour is left as it was";
}

TEST_F(ColliderGizmosTest, RoundShapesUseTheScaleThePhysicsWorldGivesThem) {
    GameObject* ball = Object("Ball", Vec3(0.0f, 5.0f, 0.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f), Vec3(1.0f, 3.0f, 2.0f));
    auto* sphere = ball->AddComponent<SphereCollider>(0.5f);
    sphere->SetCenter(Vec3(0.0f, 0.0f, 1.0f));
    auto items = Drawn(*sphere);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].shape, Gizmos::Shape::WireSphere);
    // The centre goes through the whole transform: its z offset of 1 is stretched by the z scale
    // of 2 and then turned about y. It does not use the largest scale, as the radius does.
    EXPECT_TRUE(Near(items[0].a, ball->GetTransform().TransformPoint(Vec3(0.0f, 0.0f, 1.0f))));
    // The radius is 0.5 * 3 = 1.5, taken from the y scale although the centre lies along z.
    EXPECT_FLOAT_EQ(items[0].b.x, 1.5f);  // the largest axis scales a sphere

    // A capsule along z, 4 long with caps of radius 0.5, its object stretched 2x along z and 3x across.
    GameObject* pole = Object("Pole", Vec3(0.0f), Quaternion::Identity(), Vec3(3.0f, 1.0f, 2.0f));
    auto* capsule = pole->AddComponent<CapsuleCollider>(0.5f, 4.0f, CapsuleCollider::Direction::Z);
    items = Drawn(*capsule);
    // Two end spheres come first, then four side lines; the checks below rely on that order.
    ASSERT_EQ(items.size(), 6u);
    // Across a z capsule the scales are 3 and 1, and the larger one counts: 0.5 * 3 = 1.5.
    const float radius = 1.5f;
    // The height includes the caps. Scaled along z it is 8, half of that is 4, and taking off the
    // cap radius of 1.5 leaves the sphere centres at 2.5 either side of the middle.
    const float halfLine = 4.0f * 2.0f * 0.5f - radius;
    EXPECT_TRUE(Near(items[0].a, Vec3(0.0f, 0.0f, -halfLine)));
    EXPECT_TRUE(Near(items[1].a, Vec3(0.0f, 0.0f, halfLine)));
    EXPECT_FLOAT_EQ(items[0].b.x, radius);
    for (std::size_t i = 2; i < items.size(); ++i) {
        EXPECT_NEAR(glm::length(items[i].b - items[i].a), 2.0f * halfLine, 1e-4f);
        // The capsule is centred on the world origin, so the midpoint of a side line lies at z = 0
        // and its distance from the origin is the distance from the axis.
        const Vec3 mid = (items[i].a + items[i].b) * 0.5f;
        EXPECT_NEAR(glm::length(mid), radius, 1e-4f) << "side lines run on the capsule's surface";
    }
}

TEST_F(ColliderGizmosTest, EachColliderShowsInTheColourOfItsKind) {
    struct Case {
        const char* what;
        bool body;
        bool trigger;
        Color expected;
    };
    // The rows cover the four combinations of body and trigger. The last one fixes the precedence:
    // a trigger keeps its own colour even on a body.
    const Case cases[] = {
        {"scenery", false, false, cg::kStatic},
        {"on a body", true, false, cg::kBody},
        {"a trigger", false, true, cg::kTrigger},
        {"a trigger on a body", true, true, cg::kTrigger},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects from earlier rows stay in the scene, so they are set 10 apart to keep them from
        // overlapping.
        GameObject* g = Object("Thing", Vec3(static_cast<float>(10 * i++), 0.0f, 0.0f));
        auto* box = g->AddComponent<BoxCollider>();
        box->SetTrigger(c.trigger);
        // The body joins after the collider exists, so the colour has to reflect what the collider
        // belongs to when it is drawn.
        if (c.body) g->AddComponent<Rigidbody>()->SetKinematic(true);
        const auto items = Drawn(*box);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].color, c.expected);
    }
}

TEST_F(ColliderGizmosTest, AMeshShowsItsTrianglesAndTheSceneShowsOnlyLiveColliders) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    // The two triangles share the edge between vertices 0 and 2. It is drawn once for each of
    // them, which is why six lines are expected and not five.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    GameObject* ramp = Object("Ramp", Vec3(0.0f, 0.0f, 5.0f));
    auto* collider = ramp->AddComponent<MeshCollider>(mesh);
    auto items = Drawn(*collider);
    ASSERT_EQ(items.size(), 6u);
    // The first line runs from index 0 to index 1 of the first triangle, moved by the object's 5
    // along z.
    EXPECT_TRUE(Near(items[0].a, Vec3(0.0f, 0.0f, 5.0f)));
    EXPECT_TRUE(Near(items[0].b, Vec3(1.0f, 0.0f, 5.0f)));

    // A dense mesh shows as the box the physics world holds around it.
    auto dense = std::make_shared<Mesh>();
    // Each pass adds a separate triangle with three vertices of its own, so base is the index of
    // the first one. The x values run from 0 to 19.9.
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i) * 0.1f;
        const auto base = static_cast<std::uint32_t>(dense->vertices.size());
        dense->vertices.insert(dense->vertices.end(), {Vec3(x, 0.0f, 0.0f), Vec3(x, 1.0f, 0.0f), Vec3(x, 0.0f, 2.0f)});
        dense->indices.insert(dense->indices.end(), {base, base + 1, base + 2});
    }
    GameObject* strip = Object("Strip", Vec3(0.0f, 10.0f, 0.0f));
    auto* stripCollider = strip->AddComponent<MeshCollider>(dense);
    Physics::SyncTransforms();
    Vec3 min, max;
    stripCollider->Bounds(min, max);
    items = Drawn(*stripCollider);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].shape, Gizmos::Shape::WireCube);
    EXPECT_TRUE(Near(items[0].a, (min + max) * 0.5f));
    EXPECT_TRUE(Near(items[0].b, max - min));
    // The strip is 19.9 long, so this shows that the box spans the whole mesh.
    EXPECT_GT(items[0].b.x, 19.0f);
    // Switched off so that it adds nothing to the scene count at the end.
    stripCollider->SetEnabled(false);

    // The whole scene: a disabled collider and one on a hidden object draw nothing.
    GameObject* hidden = Object("Hidden", Vec3(0.0f));
    hidden->AddComponent<SphereCollider>();
    hidden->SetActive(false);
    GameObject* off = Object("Off", Vec3(0.0f));
    off->AddComponent<SphereCollider>()->SetEnabled(false);
    // The list still holds the strip's box from the last Drawn call, so it is emptied before the
    // scene is counted.
    Gizmos::Clear();
    DrawColliderGizmos(engine);
    // Only the ramp is still live, and its two triangles give the six lines.
    EXPECT_EQ(Gizmos::Items().size(), 6u);
}

}  // namespace
}  // namespace hl
