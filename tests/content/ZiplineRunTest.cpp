// Whole zipline runs in the real game, in process: the scenes from the splash on, every engine
// system a run installs, and the autoplay hand leaning the rider through the input layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/run/Autoplay.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "shell/flow/GameData.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AutoplayRun.h"
#include "zipline/ZipLine_miniGame.h"

namespace {

class ZiplineRunTest : public hl::test::AutoplayRun {
protected:
    void SetUp() override {
        AutoplayRun::SetUp();
        // A later run of the zipline: terms accepted, the tutorial behind.
        GameData::PP(1);
        GameData::LevelId(1);
        GameData::Tutorial(5);
        engine.LoadSceneNow(0);
    }
    static const ZipLine_miniGame* Game() {
        return ZipLine_miniGame::Instance.Get();
    }
    static bool Running() {
        const ZipLine_miniGame* game = Game();
        return game != nullptr && game->GameCanWork;
    }
};

TEST_F(ZiplineRunTest, AWholeRunWithABoostAllocatesNothingFromTheFirstLineToTheFinish) {
    // A first run through the menus to the end warms every pool, scratch list and routine frame up.
    ASSERT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 120.0)) << "the first run completes";
    ASSERT_TRUE(Until([] { return Showing("RestartButton"); }, 2.0));
    hand.reset();
    Click("RestartButton");
    ASSERT_TRUE(Until([] { return Showing("PlayButton"); }, 3.0)) << "the scene is reloaded";
    hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Win);
    ASSERT_TRUE(Until(Running, 10.0)) << "the second run starts";

    // Every frame of the ride, panes, the boost and the hurdles smashed during it included, until the
    // finish drag begins.
    std::size_t total = 0, worst = 0, frames = 0;
    bool boosted = false;
    int score = GameData::Score();
    bool scored = false;
    const std::uint64_t physicsBefore = hl::detail::PhysicsLibraryAllocations();
    while (Running() && frames < 60 * 120) {
        hl::test::AllocationCounter counter;
        Frame();
        total += counter.Count();
        worst = std::max(worst, counter.Count());
        ++frames;
        boosted = boosted || (Game() != nullptr && Game()->Isboost);
        scored = scored || GameData::Score() > score;
    }
    EXPECT_FALSE(Running()) << "the rider reached the end of the last line";
    EXPECT_GT(frames, 60u * 45u) << "the whole chain of lines was counted";
    EXPECT_TRUE(boosted) << "a boost came in the counted run";
    EXPECT_TRUE(scored) << "glass was smashed in the counted run";
    EXPECT_EQ(total, 0u) << "worst frame: " << worst << " allocations";
    EXPECT_EQ(hl::detail::PhysicsLibraryAllocations(), physicsBefore) << "nor in the physics library";
    EXPECT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 5.0)) << "and the finish follows";
}

TEST_F(ZiplineRunTest, WithNoFingerDownOnlyTheZiplinesDragHintShows) {
    ASSERT_TRUE(Until(Running, 20.0)) << "the run starts";
    hand.reset();
    for (int i = 0; i < 5; ++i) Frame();
    std::vector<std::string> shown;
    for (const auto& object : hl::Engine::Current().Objects()) {
        if (object->name != "DragHintText" || !object->ActiveInHierarchy()) continue;
        if (const hl::Text* text = object->GetComponent<hl::Text>()) shown.push_back(text->text);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Drag left and right to lean"}) << "one hint, the zipline's own";
}

}  // namespace
