// The hurdle bag, the spawners that hang hurdles on a line, and the hurdles' turn and swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/math/Random.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/SequenceRandom.h"

namespace {

using hl::Vec3;
using ziptest::ZiplineScene;

// --- the bag -----------------------------------------------------------------------------------------

TEST(SequenceRandomTest, EachFillGivesEveryValueOnceBeforeStartingOver) {
    // A fixed seed gives the same draws on each run.
    hl::Random::InitState(7);
    for (const int length : {1, 4, 9}) {
        SequenceRandom bag(length);
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::vector<int> drawn;
            for (int i = 0; i < length; ++i) drawn.push_back(bag.getSequenceRandom());
            std::sort(drawn.begin(), drawn.end());
            std::vector<int> all(static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i) all[static_cast<std::size_t>(i)] = i;
            // Sorting takes the order out of the comparison: draws of 2, 0, 3, 1 become 0, 1, 2,
            // 3. A repeated value would leave another one missing and fail.
            EXPECT_EQ(drawn, all) << "length " << length << ", cycle " << cycle;
            // The last draw leaves the bag empty, so the refill happens on the first draw of the
            // next cycle and not before.
            EXPECT_TRUE(bag.Rand.empty());
        }
    }
}

TEST(SequenceRandomTest, ARefillTakesTheNewLengthAndKeepsTheRestAscending) {
    SequenceRandom bag(4);
    // The four values still in the bag are dropped, not added to: the refill holds exactly 0 to 5.
    bag.InitilizeRandom(6);
    EXPECT_EQ(bag.initlength, 6);
    EXPECT_EQ(bag.Rand, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int first = bag.getSequenceRandom();
    std::vector<int> rest;
    // The expected rest is built from the value drawn: after a 2 it is 0, 1, 3, 4, 5. A draw that
    // swapped the last value into the gap would fail here.
    for (int v = 0; v < 6; ++v) {
        if (v != first) rest.push_back(v);
    }
    EXPECT_EQ(bag.Rand, rest) << "the values left keep their order";
}

TEST(SequenceRandomTest, ABagOfNothingHasNothingToDraw) {
    // A negative length counts as zero, and -1 can't be mistaken for a drawn value, since those
    // start at 0.
    for (const int length : {0, -3}) {
        SequenceRandom bag(length);
        EXPECT_TRUE(bag.Rand.empty());
        EXPECT_EQ(bag.getSequenceRandom(), -1) << "length " << length;
    }
}

// --- the spawner ---------------------------------------------------------------------------------------

class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZiplineScene::Veteran();
        // The fractions are set before the run is played. The tests call Play themselves, so one
        // of them can still clear the list first.
        s.spawnAt = {0.25f, 0.5f, 0.75f};
    }
    [[nodiscard]] std::vector<hl::GameObject*> Hurdles(const SpawnHurrdles& spawner) const {
        std::vector<hl::GameObject*> out;
        for (const auto& h : spawner.SpawnedList) out.push_back(h.Get());
        return out;
    }
    ZiplineScene s;
};

TEST_F(SpawnerTest, ALineGetsAHurdleAtEachFractionOnItsFirstFrame) {
    s.Play();
    s.Frames(1);
    // The second line is used because a mix-up with the first would show in both the linked rope
    // and the position.
    SpawnHurrdles& spawner = *s.spawners[1];
    // This must stop the test on a wrong size, since the loop below indexes three entries.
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
        // The fraction is measured from the start of its own line: 0.25 lies a quarter of
        // kLineLength past lineStart.
        EXPECT_NEAR(hurdle->GetTransform().Position().z, lineStart + fractions[i] * ziptest::kLineLength, 1e-3f);
    }
}

TEST_F(SpawnerTest, ANewSetupReplacesTheOldHurdlesAndAnEmptyListOnlyClears) {
    s.Play();
    s.Frames(1);
    SpawnHurrdles& spawner = *s.spawners[0];
    // The references are copied before Setup refills the list. They turn false once their object
    // is destroyed, which a raw pointer could not show.
    const std::vector<hl::Ref<hl::GameObject>> old = spawner.SpawnedList;
    spawner.Setup();
    // The old hurdles are checked a frame after Setup, which leaves time for their destruction to
    // be carried out.
    s.Frames(1);
    for (const auto& h : old) EXPECT_FALSE(h) << "old hurdles are destroyed";
    EXPECT_EQ(spawner.SpawnedList.size(), 3u);

    const std::vector<hl::Ref<hl::GameObject>> second = spawner.SpawnedList;
    // With no fractions left, Setup still removes the second set but hangs nothing in its place.
    spawner.Position.clear();
    spawner.Setup();
    s.Frames(1);
    EXPECT_TRUE(spawner.SpawnedList.empty());
    for (const auto& h : second) EXPECT_FALSE(h);
}

TEST_F(SpawnerTest, TemplatesComeWithoutRepetitionAndTheLastOnlyInEveryThirdRefill) {
    // Three templates: the first bag and two refills in three hold 0 and 1, the third refill all three.
    s.spawnAt.clear();
    s.Play();
    std::vector<int> draws;
    // Nine draws use up the first bag and three refills, the last of which is the full one.
    for (int i = 0; i < 2 + 2 + 2 + 3; ++i) draws.push_back(s.zip->GetRandom());
    EXPECT_EQ(s.zip->RCount, 0) << "the count starts over with the full bag";
    // Two more draws force a fourth refill, which must be back to the short bag.
    for (int i = 0; i < 2; ++i) draws.push_back(s.zip->GetRandom());
    for (int bag = 0; bag < 3; ++bag) {
        // Bags 0 to 2 hold two draws each, so bag 1 is draws 2 and 3. Sorting allows either order
        // within a bag.
        std::vector<int> two(draws.begin() + 2 * bag, draws.begin() + 2 * bag + 2);
        std::sort(two.begin(), two.end());
        EXPECT_EQ(two, (std::vector<int>{0, 1})) << "bag " << bag;
    }
    // The six draws of the short bags come first, so the full bag is draws 6, 7 and 8.
    std::vector<int> full(draws.begin() + 6, draws.begin() + 9);
    std::sort(full.begin(), full.end());
    EXPECT_EQ(full, (std::vector<int>{0, 1, 2}));
    std::vector<int> after(draws.begin() + 9, draws.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<int>{0, 1}));
}

// --- the hurdle ----------------------------------------------------------------------------------------

// A hurdle hung by hand on the first line of a running (not tutorial) run, the rider held still.
class HurdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZiplineScene::Veteran();
        s.Play();
        s.Frames(1);
        // The rider must not ride on, or the distance and lean set by the tests would change under
        // them.
        s.rider->canMove = false;
        hl::GameObject* object = hl::GameObject::Create("Hurdle");
        hurdle = object->AddComponent<HungHurdle>();
        hurdle->LinkedRope = s.ropes[0];
        hurdle->at = 0.6f;
        hurdle->canSwitch = false;
        // This frame comes after the line, the fraction and the fixed turn are set, so the hurdle
        // starts with them.
        s.Frames(1);
    }
    ZiplineScene s;
    HungHurdle* hurdle = nullptr;
};

TEST_F(HurdleTest, TheSwingBuildsOverTheLastThirdOfTheLineBeforeIt) {
    struct Case {
        float covered;
        float share;  // of the rider's lean
    };
    // With the hurdle at 0.6 the share is 3 * (covered - 0.267), held between 0 and 1: 0.1 falls
    // before the stretch and gives 0, 0.5 gives 0.7, and 0.9 is past the hurdle and keeps the full
    // share.
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.4f, 0.4f}, {0.5f, 0.7f}, {0.6f, 1.0f}, {0.9f, 1.0f}};
    for (const Case& c : cases) {
        s.ropes[0]->distanceCovered = c.covered;
        s.rider->smoothTimer = -0.5f;
        s.Frames(1);
        // The sign of the lean carries through: half a lean to the negative side at 0.5 covered
        // gives -0.5 * 0.7 = -0.35.
        EXPECT_NEAR(hurdle->angle, -0.5f * c.share, 1e-5f) << "covered " << c.covered;
    }
}

TEST_F(HurdleTest, AFullLeanSwingsAHurdleFortyDegreesAndABoostPickUpEighty) {
    s.ropes[0]->distanceCovered = 0.7f;
    s.rider->smoothTimer = 1.0f;
    // The turn is eased, so the test waits three seconds before it compares the angle.
    s.Seconds(3.0f);
    EXPECT_NEAR(hurdle->GetTransform().LocalEulerAngles().z, 360.0f - 40.0f, 0.05f);
    EXPECT_NEAR(hurdle->GetTransform().Position().z, 0.6f * ziptest::kLineLength, 1e-3f) << "it hangs at its fraction";

    hurdle->IsBoost = true;
    hurdle->Setup();
    // A boost pick-up swings through the same factor as the turn, only with 2 in place of 1 or -1.
    EXPECT_EQ(hurdle->Dir, 2);
    s.Seconds(3.0f);
    EXPECT_NEAR(hurdle->GetTransform().LocalEulerAngles().z, 360.0f - 80.0f, 0.05f);
}

TEST_F(HurdleTest, ATurnedHurdleSwingsTheOtherWayLocallySoBothSwingAlikeInTheWorld) {
    hurdle->canSwitch = true;
    std::set<int> dirs;
    for (int i = 0; i < 64; ++i) {
        hurdle->Setup();
        dirs.insert(hurdle->Dir);
        const float yaw = hurdle->GetTransform().LocalEulerAngles().y;
        // The yaw and Dir must come from the same choice. If they differed, a turned hurdle would
        // lean against the others in the world.
        EXPECT_NEAR(yaw, hurdle->Dir == -1 ? 180.0f : 0.0f, 1e-3f);
    }
    EXPECT_EQ(dirs, (std::set<int>{-1, 1})) << "both turns occur";

    // Once switching is off again, a hurdle that was turned before must also come back to Dir 1.
    hurdle->canSwitch = false;
    for (int i = 0; i < 16; ++i) {
        hurdle->Setup();
        EXPECT_EQ(hurdle->Dir, 1);
    }
}

TEST_F(HurdleTest, AHurdleOnALineTheRiderIsNotOnKeepsItsPose) {
    s.ropes[0]->distanceCovered = 0.7f;
    s.rider->smoothTimer = 1.0f;
    // Half a second leaves the hurdle in mid-swing, so it would still be moving if it were updated
    // after the rider changes lines.
    s.Seconds(0.5f);
    s.rider->dynamicRope = s.ropes[1];
    // The pose is taken after the change of line and before any further frame.
    const Vec3 position = hurdle->GetTransform().Position();
    const hl::Quat rotation = hurdle->GetTransform().LocalRotation();
    s.rider->smoothTimer = -1.0f;
    s.Seconds(0.5f);
    // No tolerance is given, because a single eased step would already count as a failure.
    EXPECT_EQ(hurdle->GetTransform().Position(), position);
    EXPECT_EQ(hurdle->GetTransform().LocalRotation(), rotation);
}

}  // namespace
