#pragma once

#include "platform/math/Color.h"

// A mini-game's fog, set in the scene and applied to the scene's render settings by set().
struct FogThings {
    bool Enable = false;
    hl::Color _Color{1.0f, 1.0f, 1.0f, 1.0f};
    int Mode = 0;           // 1 linear, 2 exponential, 3 exponential squared; 0 none chosen
    float distance = 0.0f;  // density of the exponential modes
    float start = 0.0f;     // linear start distance, world units
    float end = 0.0f;       // linear end distance, world units

    void set() const;
};
