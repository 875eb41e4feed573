/*
 * Keeps the undrawn values in a vector and removes a randomly indexed one per draw, refilling when
 * it runs out.
 */
#include "zipline/SequenceRandom.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/math/Random.h"

SequenceRandom::SequenceRandom(int length) {
    InitilizeRandom(length);
}

void SequenceRandom::InitilizeRandom(int length) {
    initlength = length;
    Rand.clear();
    for (int i = 0; i < length; ++i) Rand.push_back(i);
}

int SequenceRandom::getSequenceRandom() {
    if (Rand.empty()) InitilizeRandom(initlength);
    if (Rand.empty()) {
        hl::Debug::LogError("SequenceRandom: the bag was filled with length " + std::to_string(initlength) +
                            " and has nothing to draw");
        return -1;
    }
    const int index = hl::Random::Range(0, static_cast<int>(Rand.size()));
    const int value = Rand[static_cast<std::size_t>(index)];
    // Removal is what prevents repeats: from 0, 1, 2, drawing index 1 returns 1 and leaves 0, 2.
    Rand.erase(Rand.begin() + index);
    return value;
}
