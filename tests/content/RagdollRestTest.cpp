// A fallen walker's or crashed rider's ragdoll in the real game: it comes to rest and sleeps within
// 3 s of the fall, and stays asleep, unmoved, on the end screen, so those frames stop costing
// physics (a sleeping body's joints and contacts are not solved).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/run/Autoplay.h"
#include "character/RagdollSetup.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "shell/flow/GameData.h"
#include "slackline/AnimationHandler.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"
#include "tests/support/AutoplayRun.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {

const RagdollSetup* WalkerRagdoll() {
    const BalanceWalk_MiniGame* game = BalanceWalk_MiniGame::Instance;
    const WalkingPlayer* walker = game != nullptr ? game->currentPlayer.Get() : nullptr;
    const AnimationHandler* handler = walker != nullptr ? walker->animHandler.Get() : nullptr;
    return handler != nullptr ? handler->playerRagdoll.Get() : nullptr;
}

const RagdollSetup* RiderRagdoll() {
    const ZipLine_miniGame* game = ZipLine_miniGame::Instance;
    const ZiplinePlayer* rider = game != nullptr ? game->currentPlayer.Get() : nullptr;
    return rider != nullptr ? rider->regdoll.Get() : nullptr;
}

bool Shown(const RagdollSetup* ragdoll) { return ragdoll != nullptr && ragdoll->GetGameObject().ActiveInHierarchy(); }

int Awake(const RagdollSetup& ragdoll) {
    int awake = 0;
    for (const hl::Ref<hl::Rigidbody>& body : ragdoll.RagdollRig()) {
        if (!body.Get()->IsSleeping()) ++awake;
    }
    return awake;
}

std::vector<hl::Vec3> Poses(const RagdollSetup& ragdoll) {
    std::vector<hl::Vec3> poses;
    for (const hl::Ref<hl::Rigidbody>& body : ragdoll.RagdollRig()) poses.push_back(body.Get()->GetTransform().Position());
    return poses;
}

struct Game {
    const char* name;
    int levelId;
    std::function<const RagdollSetup*()> ragdoll;
};

class RagdollRestTest : public hl::test::AutoplayRun, public ::testing::WithParamInterface<Game> {
protected:
    void SetUp() override {
        AutoplayRun::SetUp();
        // A later run of either mini-game, tutorials behind, and a hand that fails it.
        GameData::PP(1);
        GameData::LevelId(GetParam().levelId);
        GameData::Tutorial(5);
        GameData::SL_Tutorial(2);
        GameData::SlackLineLevel(1);
        hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Fail);
        engine.LoadSceneNow(0);
    }
};

TEST_P(RagdollRestTest, AfterTheFallTheRagdollSleepsWithinThreeSecondsAndStaysAsleepUnmoved) {
    const auto& ragdoll = GetParam().ragdoll;
    ASSERT_TRUE(Until([&] { return Shown(ragdoll()); }, 90.0)) << "the run ends in a fall";
    const RagdollSetup& fallen = *ragdoll();
    ASSERT_EQ(fallen.RagdollRig().size(), 11u);
    EXPECT_EQ(Awake(fallen), 11) << "it falls awake";
    Frame();
    EXPECT_FALSE(fallen.Resting());

    ASSERT_TRUE(Until([&] { return fallen.Resting(); }, 3.0)) << Awake(fallen) << " of 11 bodies still awake after 3 s";
    // The end screen comes and stays: not one body wakes or moves for ten seconds.
    const std::vector<hl::Vec3> resting = Poses(fallen);
    for (int frame = 0; frame < 600; ++frame) {
        Frame();
        ASSERT_EQ(Awake(fallen), 0) << "frame " << frame << " of the end screen";
    }
    EXPECT_TRUE(Showing("LevelFailScreen"));
    const std::vector<hl::Vec3> after = Poses(fallen);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], resting[i]) << fallen.RagdollRig()[i].Get()->GetGameObject().name;
    }
}

INSTANTIATE_TEST_SUITE_P(MiniGames, RagdollRestTest,
                         ::testing::Values(Game{"Walker", 0, WalkerRagdoll}, Game{"Rider", 1, RiderRagdoll}),
                         [](const ::testing::TestParamInfo<Game>& g) { return std::string(g.param.name); });

}  // namespace
