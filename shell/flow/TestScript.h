#pragma once

#include "platform/core/Engine.h"

// A timing test: accumulates 50 s of game time twice, once per frame in Update and once in a timed
// routine, and logs each sum on the frame it first reaches 50 s, to compare the two clocks.
class TestScript : public hl::Component {
public:
    static constexpr float kSpan = 50.0f;  // seconds

    float timer = 0.0f;     // the routine's sum
    float RealTime = 0.0f;  // the per-frame sum

    void Start() override;
    void Update() override;

private:
    hl::Routine Count();
};
