#pragma once

#include <vector>

// A bag of the integers 0 .. n-1 drawn without repetition: n draws after a fill return each value
// exactly once, in random order, and a draw from an empty bag fills it again with the last length.
// Draws use the shared random generator. A plain object, not a scene component.
class SequenceRandom {
public:
    // Fills the bag at once with `length` values.
    explicit SequenceRandom(int length);

    int initlength = 0;     // length of the last fill, used again by an automatic refill
    std::vector<int> Rand;  // the values not drawn since the last fill, ascending

    // Refills with 0 .. length-1 (empty when length <= 0). The storage is kept, so refills in a run
    // do not allocate once the bag has held its largest fill.
    void InitilizeRandom(int length);
    // Draws one value and removes it (the rest keep their order). A bag that stays empty after its
    // automatic refill (a length of 0 or less) has nothing to give: -1, with a log line.
    [[nodiscard]] int getSequenceRandom();
};
