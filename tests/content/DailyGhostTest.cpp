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
    void PlayDaily() { hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Win, "DailyButton"); }
    static Ghost* GhostOf(int level) {
        const DailyGhost* keeper = hl::FindObjectOfType<DailyGhost>();
        return keeper != nullptr ? keeper->ghosts[static_cast<std::size_t>(level)].Get() : nullptr;
    }
    static hl::Transform* Player(int level) {
        const DailyGhost* keeper = hl::FindObjectOfType<DailyGhost>();
        const PoseRecorder* recorder = keeper != nullptr ? keeper->recorder.Get() : nullptr;
        return recorder != nullptr ? recorder->rig.root.Get() : nullptr;
        (void)level;
    }
    // The player's root, by the time since the daily run started, every frame until the end screen.
    std::vector<std::pair<float, hl::Vec3>> FirstAttempt() {
        std::vector<std::pair<float, hl::Vec3>> path;
        EXPECT_TRUE(Until([] { return DailyCourse::Active(); }, 30.0)) << "the daily run starts";
        const double start = hl::Time::TimeAsDouble();
        while (!Showing("LevelCompleteScreen") && !Showing("LevelFailScreen") && path.size() < 60u * 120u) {
            if (const hl::Transform* player = Player(0)) {
                path.emplace_back(static_cast<float>(hl::Time::TimeAsDouble() - start), player->Position());
            }
            Frame();
        }
        return path;
    }
    void Again() {
        ASSERT_TRUE(Until([] { return Showing("RestartButton"); }, 3.0));
        hand.reset();
        Click("RestartButton");
        ASSERT_TRUE(Until([] { return Showing("DailyButton"); }, 3.0)) << "the scene is reloaded";
        PlayDaily();
        ASSERT_TRUE(Until([] { return DailyCourse::Active(); }, 5.0));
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
    engine.LoadSceneNow(0);
    PlayDaily();
    const std::vector<std::pair<float, hl::Vec3>> first = FirstAttempt();
    ASSERT_TRUE(Showing("LevelCompleteScreen")) << "the first attempt crossed";
    ASSERT_GT(first.size(), 60u * 30u);
    ASSERT_NE(GhostStore::Best("2027-01-04", 0), nullptr) << "the first attempt is the day's best";
    EXPECT_LT(GhostStore::Best("2027-01-04", 0)->track.EncodedSize(), 100u * 1024u) << "a crossing's track is small";

    Again();
    Ghost* ghost = GhostOf(0);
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
            hl::test::AllocationCounter counter;
            Frame();
            // The first second of the attempt lays out its run; the walk itself is what is counted.
            if (ghost->Elapsed() > 5.0f) {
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
    EXPECT_LT(farthest, 0.05f) << "metres between the ghost and the run it recorded";
    EXPECT_EQ(total, 0u) << "worst frame: " << worst << " allocations";
    EXPECT_GT(glm::length(ghost->beside), 0.5f) << "the ghost walks beside the player, not inside";
}

TEST_F(DailyGhostTest, NoGhostShowsWhenTheSettingIsOffOrThereIsNoBestYet) {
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
