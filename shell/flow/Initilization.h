#pragma once

#include "platform/core/Engine.h"

// Initialises the analytics service once per program run and survives scene loads.
class Initilization : public hl::Component {
public:
    // The first woken instance; a later duplicate destroys its own object.
    static inline hl::Ref<Initilization> singleTone;

    void Awake() override;
};
