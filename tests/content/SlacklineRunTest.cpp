// Whole slackline runs in the real game, in process: the scenes from the splash on, every engine
// system a run installs, and the autoplay hand dragging through the input layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/run/Autoplay.h"
#include "platform/physics/Physics.h"
#include "shell/flow/GameData.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AutoplayRun.h"

namespace {

class SlacklineRunTest : public hl::test::AutoplayRun {
protected:
    void SetUp() override {
        AutoplayRun::SetUp();
        engine.LoadSceneNow(0);
    }
    static bool Running() {
        const BalanceWalk_MiniGame* game = BalanceWalk_MiniGame::Instance;
        return game != nullptr && game->GameCanWork;
    }
};

TEST_F(SlacklineRunTest, AWholeRunAllocatesNothingFromTheFirstRopeStepToTheCelebration) {
    // A first run through the menus to the end warms every pool, scratch list and routine frame
    // up; levels 2 and 3 toss a coin between the bird and a gust after each quiet spell.
    GameData::SlackLineLevel(2);
    ASSERT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 90.0)) << "the first run completes";
    ASSERT_TRUE(Until([] { return Showing("RestartButton"); }, 2.0));
    hand.reset();
    Click("RestartButton");
    ASSERT_TRUE(Until([] { return Showing("PlayButton"); }, 3.0)) << "the scene is reloaded";
    hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Win);
    ASSERT_TRUE(Until(Running, 10.0)) << "the second run reaches the rope";

    // Every frame of the rope walk, gust and footsteps included, until the walker arrives.
    std::size_t total = 0, worst = 0, frames = 0;
    bool disturbed = false;
    const std::uint64_t physicsBefore = hl::detail::PhysicsLibraryAllocations();
    while (Running() && frames < 60 * 90) {
        hl::test::AllocationCounter counter;
        Frame();
        total += counter.Count();
        worst = std::max(worst, counter.Count());
        ++frames;
        const BalanceWalk_MiniGame* game = BalanceWalk_MiniGame::Instance;
        disturbed = disturbed || (game != nullptr && game->currentPlayer && game->currentPlayer->BirdIsSitting);
    }
    EXPECT_FALSE(Running()) << "the walker arrived";
    EXPECT_GT(frames, 60u * 30u) << "a whole walk of the rope was counted";
    EXPECT_TRUE(disturbed) << "a gust or the bird came in the counted walk";
    EXPECT_EQ(total, 0u) << "worst frame: " << worst << " allocations";
    EXPECT_EQ(hl::detail::PhysicsLibraryAllocations(), physicsBefore) << "nor in the physics library";
    EXPECT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 10.0)) << "and the celebration follows";
}

}  // namespace
