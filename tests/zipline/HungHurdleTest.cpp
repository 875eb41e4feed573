// A hurdle's random turn and its swing with the rider's lean as the rider draws near.
#include <gtest/gtest.h>

#include <set>

#include "tests/zipline/ZiplineScene.h"

namespace {

using hl::Vec3;
using ziptest::ZiplineScene;

// A hurdle hung by hand on the first line of a running (not tutorial) run, the rider held still.
class HungHurdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZiplineScene::Veteran();
        s.Play();
        s.Frames(1);
        // With the rider stopped, the ride does not move distanceCovered on, so the values the
        // tests write there stand.
        s.rider->canMove = false;
        hl::GameObject* object = hl::GameObject::Create("Hurdle");
        hurdle = object->AddComponent<HungHurdle>();
        hurdle->controller = s.zip;
        hurdle->LinkedRope = s.ropes[0];
        hurdle->at = 0.6f;
        // Keeps Dir at 1, so the signs of the expected angles do not depend on chance.
        hurdle->canSwitch = false;
        s.Frames(1);
    }
    ZiplineScene s;
    HungHurdle* hurdle = nullptr;
};

TEST_F(HungHurdleTest, TheSwingBuildsOverTheLastThirdOfTheLineBeforeIt) {
    struct Case {
        float covered;
        float share;  // of the rider's lean
    };
    // The hurdle hangs at 0.6, so the swing starts a third earlier, at about 0.267, and grows
    // evenly: at 0.4 the share is (0.4 - 0.267) / 0.333 = 0.4, at 0.5 it is 0.7. It is held at 0
    // before that stretch and at 1 past the hurdle.
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.4f, 0.4f}, {0.5f, 0.7f}, {0.6f, 1.0f}, {0.9f, 1.0f}};
    for (const Case& c : cases) {
        s.ropes[0]->distanceCovered = c.covered;
        s.rider->smoothTimer = -0.5f;
        s.Frames(1);
        EXPECT_NEAR(hurdle->angle, -0.5f * c.share, 1e-5f) << "covered " << c.covered;
    }
}

TEST_F(HungHurdleTest, AFullLeanSwingsAHurdleFortyDegreesAndABoostPickUpEighty) {
    s.ropes[0]->distanceCovered = 0.7f;
    s.rider->smoothTimer = 1.0f;
    // The turn eases toward its target, so three seconds pass before the angle is read.
    s.Seconds(3.0f);
    // Euler angles read from 0 to 360, so a swing of -40 degrees shows as 320.
    EXPECT_NEAR(hurdle->GetTransform().LocalEulerAngles().z, 360.0f - 40.0f, 0.05f);
    EXPECT_NEAR(hurdle->GetTransform().Position().z, 0.6f * ziptest::kLineLength, 1e-3f) << "it hangs at its fraction";

    hurdle->IsBoost = true;
    // Dir is chosen in Setup, so changing IsBoost needs another call. A Dir of 2 doubles the 40
    // degrees to 80, read back as 280.
    hurdle->Setup();
    EXPECT_EQ(hurdle->Dir, 2);
    s.Seconds(3.0f);
    EXPECT_NEAR(hurdle->GetTransform().LocalEulerAngles().z, 360.0f - 80.0f, 0.05f);
}

TEST_F(HungHurdleTest, ATurnedHurdleSwingsTheOtherWayLocallySoBothSwingAlikeInTheWorld) {
    hurdle->canSwitch = true;
    std::set<int> dirs;
    // If both turns are equally likely, 64 draws all but rule out seeing just one of them.
    for (int i = 0; i < 64; ++i) {
        hurdle->Setup();
        dirs.insert(hurdle->Dir);
        const float yaw = hurdle->GetTransform().LocalEulerAngles().y;
        // Dir -1 goes with a half turn about the vertical. That turn reverses the local z axis, so
        // the negated local swing leans the same way in the world as that of an unturned hurdle.
        EXPECT_NEAR(yaw, hurdle->Dir == -1 ? 180.0f : 0.0f, 1e-3f);
    }
    EXPECT_EQ(dirs, (std::set<int>{-1, 1})) << "both turns occur";

    hurdle->canSwitch = false;
    for (int i = 0; i < 16; ++i) {
        hurdle->Setup();
        EXPECT_EQ(hurdle->Dir, 1);
    }
}

TEST_F(HungHurdleTest, AHurdleOnALineTheRiderIsNotOnKeepsItsPose) {
    s.ropes[0]->distanceCovered = 0.7f;
    s.rider->smoothTimer = 1.0f;
    s.Seconds(0.5f);
    s.rider->dynamicRope = s.ropes[1];
    const Vec3 position = hurdle->GetTransform().Position();
    const hl::Quat rotation = hurdle->GetTransform().LocalRotation();
    s.rider->smoothTimer = -1.0f;
    s.Seconds(0.5f);
    // Compared exactly, not nearly: the pose must be left alone, not merely drift a little.
    EXPECT_EQ(hurdle->GetTransform().Position(), position);
    EXPECT_EQ(hurdle->GetTransform().LocalRotation(), rotation);
}

}  // namespace
