// The slackline course's camera zones in the real gameplay scene, walked through by a stand-in for
// the walker.

#include <gtest/gtest.h>

#include "camera/CameraControll.h"
#include "content/scenes/CameraZones.h"
#include "content/scenes/World.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/PlayerPrefs.h"
#include "tests/support/GameScenes.h"

namespace {

using hl::Vec3;

constexpr float kDt = 0.02f;
constexpr float kWalkSpeed = 1.5f;  // units per second, about the walker's pace

// Walks its object along +z at a steady pace, the way the walker crosses the start edge.
class Walk : public hl::Component {
public:
    void Update() override { GetTransform().Translate(Vec3(0.0f, 0.0f, kWalkSpeed * hl::Time::DeltaTime()), hl::Space::World); }
};

class CameraZonesTest : public hl::test::GameScenesTest {
protected:
    void Load(int levelId = 0) {
        hl::PlayerPrefs::SetInt("LevelId", levelId);
        engine.LoadSceneNow(2);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // A stand-in for the walker: tagged "Player", with a body-sized box on a kinematic body.
    hl::GameObject* Walker(float startZ) {
        hl::GameObject* walker = hl::GameObject::Create("Walker");
        walker->tag = "Player";
        walker->GetTransform().SetPosition(Vec3(0.0f, content::world::kPlatformTopY + 0.9f, startZ));
        walker->AddComponent<hl::BoxCollider>(Vec3(0.5f, 1.8f, 0.5f));
        walker->AddComponent<hl::Rigidbody>()->SetKinematic(true);
        walker->AddComponent<Walk>();
        return walker;
    }
};

TEST_F(CameraZonesTest, SteppingOntoTheRopeCutsToTheZonesViewAndWalkingOnGivesTheCameraBack) {
    Load();
    CameraControll* camera = CameraControll::Instance;
    ASSERT_NE(camera, nullptr);
    hl::GameObject* zone = hl::GameObject::Find("RopeStartZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->ActiveInHierarchy()) << "the slackline level is played on a fresh start";
    const hl::Transform& rig = camera->GetTransform();
    const Vec3 home = rig.Position();
    const Vec3 view = zone->GetTransform().Position();

    hl::GameObject* walker = Walker(-6.0f);
    auto z = [&] { return walker->GetTransform().Position().z; };
    // On the deck, short of the zone, the camera keeps its pose.
    while (z() < -4.0f) Frames(1);
    EXPECT_LT(glm::length(rig.Position() - home), 1e-4f);

    // Stepping toward the edge, the camera cuts to the view and holds it while the walker is inside.
    float cutAt = 0.0f;
    while (z() < 0.0f) {
        Frames(1);
        if (cutAt == 0.0f && glm::length(rig.Position() - view) < 1e-3f) cutAt = z();
    }
    EXPECT_LT(cutAt, -content::zones::kRopeStartBack + 0.5f) << "cut late, at z " << cutAt;
    EXPECT_LT(glm::length(rig.Position() - view), 1e-3f);
    EXPECT_LT(hl::Quaternion::Angle(rig.Rotation(), zone->GetTransform().Rotation()), 0.05f);

    // Past the zone's end, out on the rope, the camera glides home.
    while (z() < content::zones::kRopeStartAhead + 0.5f) Frames(1);
    Frames(static_cast<int>(1.2f / kDt));
    EXPECT_LT(glm::length(rig.Position() - home), 1e-3f);
    EXPECT_FALSE(camera->canFollow);
}

TEST_F(CameraZonesTest, WhileTheZiplineIsPlayedTheSlacklineZonesLeaveTheCameraAlone) {
    Load(1);
    EXPECT_EQ(hl::GameObject::Find("RopeStartZone"), nullptr);
    const hl::Transform& rig = CameraControll::Instance->GetTransform();
    const Vec3 home = rig.Position();
    hl::GameObject* walker = Walker(-6.0f);
    while (walker->GetTransform().Position().z < 1.0f) {
        Frames(1);
        ASSERT_LT(glm::length(rig.Position() - home), 1e-4f);
    }
}

}  // namespace
