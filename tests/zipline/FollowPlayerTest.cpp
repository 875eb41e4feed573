// The zipline camera rig's follow at a fixed world offset, and its slow spin.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/flow/Accessibility.h"
#include "tests/support/MathAssertions.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/FollowPlayer.h"

namespace {

using hl::Vec3;
using ziptest::ZiplineScene;

// Turning the rider must not turn the rig: the offset is taken between world positions, so only
// the rider's place counts.
TEST(FollowPlayerTest, TheRigKeepsItsWorldOffsetFromTheRiderWhateverTheRiderTurns) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    hl::GameObject* rig = hl::GameObject::Create("Rig");
    rig->GetTransform().SetPosition(Vec3(3.0f, 2.0f, -6.0f));
    auto* follow = rig->AddComponent<FollowPlayer>();
    follow->controller = s.zip;
    // One frame runs before offset is read, so the value compared below is the one the component
    // really follows with.
    s.Frames(1);
    const Vec3 offset = follow->offset;
    s.Seconds(1.0f);
    // A quarter turn and a tilt: an offset carried in the rider's own space would swing round with
    // it and miss the next check by metres.
    s.rider->GetTransform().SetRotation(hl::Quaternion::Euler(0.0f, 90.0f, 20.0f));
    s.Frames(1);
    EXPECT_TRUE(hl::test::VecNear(rig->GetTransform().Position() - s.rider->GetTransform().Position(), offset, 1e-4f));
    EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().y, 0.0f, 1e-4f);
}

TEST(FollowPlayerTest, WithReducedMotionTheRigFollowsASidewaysSwaySlowlyAndTheRideAtOnce) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    Accessibility::Set(game_keys::ReducedMotion, true);
    s.Play();
    hl::GameObject* rig = hl::GameObject::Create("Rig");
    auto* follow = rig->AddComponent<FollowPlayer>();
    follow->controller = s.zip;
    s.Frames(1);
    const Vec3 offset = follow->offset;
    // The line sways the rider a metre to the side in one frame.
    hl::Transform& rider = s.rider->GetTransform();
    rider.SetPosition(rider.Position() + Vec3(1.0f, 0.0f, 0.0f));
    // The x the rig would have if it kept up fully, so wantX - 1 is where it stood before the
    // sway.
    const float wantX = rider.Position().x + offset.x;
    s.Frames(1);
    const Vec3 after = rig->GetTransform().Position();
    // Less than a tenth of the metre may be made up in this one frame.
    EXPECT_LT(std::fabs(after.x - (wantX - 1.0f)), 0.1f) << "the camera barely moved sideways yet";
    EXPECT_NEAR(after.z, rider.Position().z + offset.z, 1e-4f) << "along the line it keeps up";
    s.Seconds(4.0f);
    EXPECT_NEAR(rig->GetTransform().Position().x, s.rider->GetTransform().Position().x + offset.x, 0.05f);
    // The setting is static and outlives the scene, so it is put back for the tests that follow.
    Accessibility::Set(game_keys::ReducedMotion, false);
}

TEST(FollowPlayerTest, AnAutoRotatingRigTurnsTwoDegreesASecond) {
    ZiplineScene s;
    s.Load();
    auto* follow = hl::GameObject::Create("Rig")->AddComponent<FollowPlayer>();
    follow->AutoRotate = true;
    // 45 s at 2 degrees a second is 90 degrees; no controller is given, so the spin needs no
    // rider.
    s.Seconds(45.0f);
    EXPECT_NEAR(follow->GetTransform().LocalEulerAngles().y, 90.0f, 0.05f);
}

}  // namespace
