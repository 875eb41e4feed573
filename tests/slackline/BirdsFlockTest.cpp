// The flock's laps along its spline.
#include <gtest/gtest.h>

#include "platform/spline/Spline.h"
#include "slackline/BirdsFlock.h"
#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;
using slacklinetest::FramesFor;
using hl::Vec3;

// Progress is counted in segments and not in distance: three nodes make two segments, so at 0.5 s
// each a lap takes 1 s, although the first segment covers 2 units and the second 38.
TEST(BirdsFlockTest, OneLapTakesASegmentTimeForEachSegmentWhateverItsLength) {
    WalkerScene scene;
    hl::GameObject* path = hl::GameObject::Create("FlockPath");
    auto* spline = path->AddComponent<hl::Spline>();
    spline->AddNode(Vec3(0, 0, 0), Vec3(0, 0, 1));
    spline->AddNode(Vec3(0, 0, 2), Vec3(0, 0, 3));      // a short segment ...
    spline->AddNode(Vec3(0, 0, 40), Vec3(0, 0, 41));    // ... and a long one
    hl::Transform* flock = &hl::GameObject::Create("Flock", &path->GetTransform())->GetTransform();
    auto* laps = path->AddComponent<BirdsFlock>();
    laps->DurationInSecond = 0.5f;
    laps->spline = spline;
    laps->targetObj = flock;
    scene.Tick();
    EXPECT_EQ(laps->nodesCount, 3);
    EXPECT_EQ(laps->lastNode, &spline->Node(2));

    scene.Frames(FramesFor(0.5f) - 1);  // the first frame counted too
    EXPECT_NEAR(laps->rate, 1.0f, 1e-3f);
    EXPECT_NEAR(flock->LocalPosition().z, 2.0f, 0.05f) << "one segment in half a second";
    // Stops just short of the lap's end, near the last node. The long segment covers more ground
    // in each frame, hence the wider tolerance.
    scene.Frames(FramesFor(0.5f) - 1);
    EXPECT_NEAR(flock->LocalPosition().z, 40.0f, 0.5f);
    // These two frames carry the rate past the last segment, back to the start.
    scene.Frames(2);
    EXPECT_LT(laps->rate, 0.1f) << "the lap starts over";
    EXPECT_LT(flock->LocalPosition().z, 0.5f);
}

}  // namespace
