#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Humanoid.h"

namespace hl::test {
namespace {

// Hears every stay and reads the other collider, as game code does.
class StayCounter : public Component {
public:
    int stays = 0;
    void OnTriggerStay(Collider& other) override { stays += other.GetGameObject().tag == "Untagged" ? 1 : 0; }
};

using SteadyStepTest = PhysicsScene;

TEST_F(SteadyStepTest, StepsWithBodiesRestingTriggersOverlappingAndARagdollDownAllocateNothing) {
    Ground();
    // A stack of crates, one standing in a trigger zone, and a kinematic sensor gliding to and fro.
    for (int i = 0; i < 4; ++i) Body<BoxCollider>("Crate", Vec3(-3.0f, 0.5f + static_cast<float>(i), 0.0f), 2.0f);
    GameObject* zone = GameObject::Create("Zone");
    zone->GetTransform().SetPosition(Vec3(3.0f, 0.5f, 0.0f));
    zone->AddComponent<BoxCollider>(Vec3(2.0f))->SetTrigger(true);
    auto* zoneEars = zone->AddComponent<StayCounter>();
    Body<SphereCollider>("Ball", Vec3(3.0f, 0.5f, 0.0f), 1.0f, 0.3f);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->AddComponent<SphereCollider>(1.0f)->SetTrigger(true);
    sensor->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* sensorEars = sensor->AddComponent<StayCounter>();
    BuildHumanoid("Ragdoll", Vec3(0.0f, 0.2f, 4.0f), true);

    const auto frame = [&](int i) {
        sensor->GetTransform().SetPosition(Vec3(-3.0f + 0.2f * static_cast<float>(i % 10), 1.0f, 0.0f));
        engine.Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 400; ++i) frame(i);  // everything down, asleep or resting, buffers at size
    const int zoneStays = zoneEars->stays;
    const int sensorStays = sensorEars->stays;

    AllocationCounter counter;
    const std::uint64_t library = detail::PhysicsLibraryAllocations();
    for (int i = 0; i < 240; ++i) frame(i);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(detail::PhysicsLibraryAllocations(), library) << "the physics library's own allocator";
    EXPECT_GT(zoneEars->stays, zoneStays) << "the ball kept staying in the zone";
    EXPECT_GT(sensorEars->stays, sensorStays) << "the sensor kept touching the crates";
}

}  // namespace
}  // namespace hl::test
