// The daily course's ghost in the real game, in process: a second attempt races the first as a
// ghost that follows its recorded run, and a frame with the ghost playing allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/run/Autoplay.h"
#include "character/Ghost.h"
#include "character/GhostStore.h"
#include "content/scenes/DailyGhost.h"
#include "platform/core/Time.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/GameData.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "zipline/ZipLine_miniGame.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AutoplayRun.h"

namespace {

class DailyGhostTest : public hl::test::AutoplayRun {
protected:
    void SetUp() override {
        AutoplayRun::SetUp();
        GhostStore::Clear();
        GhostStore::folder.clear();  // kept in memory: nothing on disk
        DailyCourse::SetDay(20822);
    }
    void TearDown() override {
        AutoplayRun::TearDown();
        GhostStore::Clear();
        DailyCourse::SetDay(std::nullopt);
    }
    void RaceTheFirstAttempt(int level);
    static bool Running(int level) {
        if (level == 1) {
            const ZipLine_miniGame* zip = ZipLine_miniGame::Instance.Get();
            return zip != nullptr && zip->GameCanWork;
        }
        const BalanceWalk_MiniGame* walk = BalanceWalk_MiniGame::Instance;
        return walk != nullptr && walk->GameCanWork;
    }
    void PlayDaily() { hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Win, "DailyButton"); }
    static Ghost* GhostOf(int level) {
        const DailyGhost* keeper = hl::FindObjectOfType<DailyGhost>();
        return keeper != nullptr ? keeper->ghosts[static_cast<std::size_t>(level)].Get() : nullptr;
    }
    // The character the recorder follows in the daily run under way.
    static hl::Transform* Player() {
        const DailyGhost* keeper = hl::FindObjectOfType<DailyGhost>();
        const PoseRecorder* recorder = keeper != nullptr ? keeper->recorder.Get() : nullptr;
        return recorder != nullptr ? recorder->rig.root.Get() : nullptr;
    }
    // The player's root, by the time since the daily run started, every frame until the end screen.
    std::vector<std::pair<float, hl::Vec3>> FirstAttempt() {
        std::vector<std::pair<float, hl::Vec3>> path;
        EXPECT_TRUE(Until([] { return DailyCourse::Active(); }, 30.0)) << "the daily run starts";
        const double start = hl::Time::TimeAsDouble();
        while (!Showing("LevelCompleteScreen") && !Showing("LevelFailScreen") && path.size() < 60u * 120u) {
            if (const hl::Transform* player = Player()) {
                path.emplace_back(static_cast<float>(hl::Time::TimeAsDouble() - start), player->Position());
            }
            Frame();
        }
        return path;
    }
    // Play again from the end screen: the reloaded scene starts the next daily attempt by itself.
    void Again() {
        ASSERT_TRUE(Until([] { return Showing("RestartButton"); }, 3.0));
        hand.reset();
        Click("RestartButton");
        ASSERT_TRUE(Until([] { return !DailyCourse::Active(); }, 3.0)) << "the scene is reloaded";
        PlayDaily();
        ASSERT_TRUE(Until([] { return DailyCourse::Active(); }, 3.0)) << "and the next daily attempt starts at once";
        EXPECT_FALSE(Showing("MainMenuScreen"));
    }
};

// Where the path went at `t`, between its frames.
hl::Vec3 At(const std::vector<std::pair<float, hl::Vec3>>& path, float t) {
    const auto after = std::lower_bound(path.begin(), path.end(), t, [](const auto& p, float v) { return p.first < v; });
    if (after == path.begin()) return path.front().second;
    if (after == path.end()) return path.back().second;
    const auto before = after - 1;
    const float f = (t - before->first) / std::max(after->first - before->first, 1e-6f);
    return before->second + (after->second - before->second) * f;
}

TEST_F(DailyGhostTest, TheSecondAttemptRacesTheFirstAsAGhostThatFollowsItsRunWithoutAllocating) {
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level == 0 ? "slackline" : "zipline");
        GhostStore::Clear();
        RaceTheFirstAttempt(level);
    }
}

void DailyGhostTest::RaceTheFirstAttempt(int level) {
    GameData::LevelId(level);
    engine.LoadSceneNow(0);
    PlayDaily();
    const std::vector<std::pair<float, hl::Vec3>> first = FirstAttempt();
    ASSERT_TRUE(Showing("LevelCompleteScreen")) << "the first attempt crossed";
    ASSERT_GT(first.size(), 60u * 30u);
    EXPECT_EQ(DailyCourse::Current().levelId, level);
    ASSERT_NE(GhostStore::Best("2027-01-04", level), nullptr) << "the first attempt is the day's best";
    EXPECT_LT(GhostStore::Best("2027-01-04", level)->track.EncodedSize(), 100u * 1024u) << "a crossing's track is small";

    Again();
    Ghost* ghost = GhostOf(level);
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(ghost->Playing()) << "the first attempt races as a ghost";
    const hl::Transform* model = ghost->rig.root;
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetGameObject().ActiveInHierarchy());

    // At sampled frames the ghost stands where the first attempt stood at that time, shifted beside.
    std::size_t total = 0, worst = 0, frames = 0, compared = 0;
    float farthest = 0.0f;
    while (ghost->Playing() && ghost->Elapsed() < first.back().first && frames < 60u * 120u) {
        {
            // The ride or the walk itself is counted, as the mini-games' own tests count it: the
            // frames that begin with the character on the rope or the line, up to its arrival.
            const bool counted = Running(level);
            hl::test::AllocationCounter counter;
            Frame();
            if (counted) {
                total += counter.Count();
                worst = std::max(worst, counter.Count());
            }
        }
        ++frames;
        if (frames % 7 == 0 && ghost->Playing()) {
            const hl::Vec3 recorded = At(first, ghost->Elapsed());
            farthest = std::max(farthest, glm::length(model->Position() - ghost->beside - recorded));
            ++compared;
        }
    }
    EXPECT_GT(compared, 200u);
    // NOTE: the rider covers a metre between two samples, so the ghost cuts the line's sag by a few
    // centimetres more than the walker's.
    EXPECT_LT(farthest, level == 0 ? 0.05f : 0.15f) << "metres between the ghost and the run it recorded";
    EXPECT_EQ(total, 0u) << "worst frame: " << worst << " allocations";
    EXPECT_GT(glm::length(ghost->beside), 0.5f) << "the ghost walks beside the player, not inside";
}

TEST_F(DailyGhostTest, NoGhostShowsWhenTheSettingIsOffOrThereIsNoBestYet) {
    GameData::LevelId(0);
    engine.LoadSceneNow(0);
    PlayDaily();
    ASSERT_TRUE(Until([] { return DailyCourse::Active(); }, 30.0));
    ASSERT_NE(GhostOf(0), nullptr);
    EXPECT_FALSE(GhostOf(0)->Playing()) << "the day's first attempt has nobody to race";
    ASSERT_TRUE(Until([] { return Showing("LevelCompleteScreen"); }, 90.0));
    DailyCourse::SetGhostShown(false);
    Again();
    EXPECT_FALSE(GhostOf(0)->Playing()) << "ghosts switched off";
    EXPECT_FALSE(GhostOf(0)->rig.root->GetGameObject().ActiveInHierarchy());
}

}  // namespace
