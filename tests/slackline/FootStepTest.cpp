// The walker's footfalls: their buzzes and the stability check at each step.
#include <gtest/gtest.h>

#include <set>

#include "slackline/FootStep.h"
#include "tests/slackline/WalkerScene.h"
#include "tests/support/TraceCapture.h"

namespace {

using slacklinetest::WalkerScene;

// Sends alternate left and right footfalls through a walker on the rope and reads the buzz lengths
// back from the trace. The last step then runs on a leaning walker, to show that a footfall also
// checks stability.
TEST(FootStepTest, EachFootfallBuzzesInItsRangeAndTestsTheWalkersStability) {
    WalkerScene scene;
    auto* feet = scene.walker->GetGameObject().AddComponent<FootStep>();
    scene.OnRope();
    hl::test::TraceCapture trace;
    for (int i = 0; i < 200; ++i) {
        feet->LeftFoot();
        feet->RightFoot();
    }
    std::set<long long> left, right;
    const auto buzzes = trace.Events("vibrate");
    ASSERT_EQ(buzzes.size(), 400u);
    // LeftFoot runs first in each pass, so even events are left and odd ones right.
    for (std::size_t i = 0; i < buzzes.size(); ++i) (i % 2 == 0 ? left : right).insert(buzzes[i]["ms"].get<long long>());
    EXPECT_EQ(*left.begin(), 30);
    EXPECT_EQ(*left.rbegin(), 79);
    EXPECT_EQ(*right.begin(), 20);
    EXPECT_EQ(*right.rbegin(), 79);

    // This is 22 degrees: past the stop angle of 20, short of the fall at 35.
    scene.Roll(WalkerScene::kStopAngle + 2.0f);
    scene.Tick();
    feet->LeftFoot();
    EXPECT_FALSE(scene.walker->IsStable) << "a walker leaning too far halts at its next step";
}

}  // namespace
