// The bag of hurdle template indices drawn without repetition.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/math/Random.h"
#include "zipline/SequenceRandom.h"

namespace {

// Draws from bags of several lengths and compares what comes out, and the list of what is left,
// with the expected indices. A new bag is already filled. Each draw takes one value out, and a
// draw that finds the bag empty fills it again first, so the repeated cycles need no call in
// between.
TEST(SequenceRandomTest, EachFillGivesEveryValueOnceBeforeStartingOver) {
    hl::Random::InitState(7);
    for (const int length : {1, 4, 9}) {
        SequenceRandom bag(length);
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::vector<int> drawn;
            for (int i = 0; i < length; ++i) drawn.push_back(bag.getSequenceRandom());
            std::sort(drawn.begin(), drawn.end());
            std::vector<int> all(static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i) all[static_cast<std::size_t>(i)] = i;
            EXPECT_EQ(drawn, all) << "length " << length << ", cycle " << cycle;
            EXPECT_TRUE(bag.Rand.empty());
        }
    }
}

TEST(SequenceRandomTest, ARefillTakesTheNewLengthAndKeepsTheRestAscending) {
    SequenceRandom bag(4);
    // Four values are still in the bag here and exactly six are expected afterwards, so a refill
    // replaces what is left instead of adding to it.
    bag.InitilizeRandom(6);
    EXPECT_EQ(bag.initlength, 6);
    EXPECT_EQ(bag.Rand, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int first = bag.getSequenceRandom();
    std::vector<int> rest;
    for (int v = 0; v < 6; ++v) {
        if (v != first) rest.push_back(v);
    }
    EXPECT_EQ(bag.Rand, rest) << "the values left keep their order";
}

TEST(SequenceRandomTest, ABagOfNothingHasNothingToDraw) {
    for (const int length : {0, -3}) {
        SequenceRandom bag(length);
        EXPECT_TRUE(bag.Rand.empty());
        // -1 is no valid index, so it can stand for nothing drawn.
        EXPECT_EQ(bag.getSequenceRandom(), -1) << "length " << length;
    }
}

}  // namespace
