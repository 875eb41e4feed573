// The spawners that hang hurdles along a line, and the controller's refill policy they draw through.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/zipline/ZiplineScene.h"

namespace {

using ziptest::ZiplineScene;

// Plays a later run with hurdles asked for at a quarter, half and three quarters of a line, then
// looks at what a spawner made and kept. The hurdles are there after the first frame, hang under
// the spawner and know their line, their fraction and the controller. Calling Setup again swaps
// them, and one more frame runs before the handles of the old ones are read.
class SpawnHurrdlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZiplineScene::Veteran();
        s.spawnAt = {0.25f, 0.5f, 0.75f};
    }
    [[nodiscard]] std::vector<hl::GameObject*> Hurdles(const SpawnHurrdles& spawner) const {
        std::vector<hl::GameObject*> out;
        for (const auto& h : spawner.SpawnedList) out.push_back(h.Get());
        return out;
    }
    ZiplineScene s;
};

TEST_F(SpawnHurrdlesTest, ALineGetsAHurdleAtEachFractionOnItsFirstFrame) {
    s.Play();
    s.Frames(1);
    SpawnHurrdles& spawner = *s.spawners[1];
    ASSERT_EQ(spawner.SpawnedList.size(), 3u);
    EXPECT_EQ(spawner.LinkedRope.Get(), s.ropes[1]);
    const float lineStart = s.ropes[1]->GetTransform().Position().z;
    const float fractions[] = {0.25f, 0.5f, 0.75f};
    for (std::size_t i = 0; i < 3; ++i) {
        hl::GameObject* hurdle = spawner.SpawnedList[i];
        ASSERT_NE(hurdle, nullptr);
        EXPECT_EQ(hurdle->GetTransform().Parent(), &spawner.GetTransform());
        EXPECT_TRUE(hurdle->ActiveInHierarchy());
        const HungHurdle* hung = hurdle->GetComponent<HungHurdle>();
        ASSERT_NE(hung, nullptr);
        EXPECT_EQ(hung->LinkedRope.Get(), s.ropes[1]);
        EXPECT_FLOAT_EQ(hung->at, fractions[i]);
        EXPECT_EQ(hung->controller.Get(), s.zip);
        // The fraction counts from the line's own start, so 0.5 puts the hurdle half a kLineLength
        // past it.
        EXPECT_NEAR(hurdle->GetTransform().Position().z, lineStart + fractions[i] * ziptest::kLineLength, 1e-3f);
    }
}

TEST_F(SpawnHurrdlesTest, ANewSetupReplacesTheOldHurdlesAndAnEmptyListOnlyClears) {
    s.Play();
    s.Frames(1);
    SpawnHurrdles& spawner = *s.spawners[0];
    // Copies the handles, since Setup changes SpawnedList; a copied handle reads false once its
    // object is destroyed.
    const std::vector<hl::Ref<hl::GameObject>> old = spawner.SpawnedList;
    spawner.Setup();
    s.Frames(1);
    for (const auto& h : old) EXPECT_FALSE(h) << "old hurdles are destroyed";
    EXPECT_EQ(spawner.SpawnedList.size(), 3u);

    const std::vector<hl::Ref<hl::GameObject>> second = spawner.SpawnedList;
    // With no fractions left, Setup still removes the second set but makes no new one.
    spawner.Position.clear();
    spawner.Setup();
    s.Frames(1);
    EXPECT_TRUE(spawner.SpawnedList.empty());
    for (const auto& h : second) EXPECT_FALSE(h);
}


}  // namespace
