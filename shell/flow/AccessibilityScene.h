#pragma once

#include "platform/core/Engine.h"

// Puts the accessibility settings in force as its scene starts: the engine's transitions and text
// sizes everywhere, and, in the gameplay scene (`gameSpeed`), the slower game's time scale, which
// it takes back when the scene goes.
class AccessibilityScene : public hl::Component {
public:
    bool gameSpeed = false;  // this scene runs at the slower game's speed when that is chosen

    void Awake() override;
    void OnDestroy() override;

    // The slower game was switched while the scene plays: the time scale follows at once.
    void GameSpeedChanged();

private:
    bool slowed_ = false;
};
