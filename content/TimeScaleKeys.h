#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Key.h"

class SlowMoController;

namespace content {

// The time-scale presets on function keys, for development builds: F5 pause, F6 slow motion,
// F7 normal speed, F8 triple speed, F9 the last chosen speed again.
class TimeScaleKeys : public hl::Component {
public:
    static constexpr hl::Key kPause = hl::Key::F5;
    static constexpr hl::Key kSlow = hl::Key::F6;
    static constexpr hl::Key kNormal = hl::Key::F7;
    static constexpr hl::Key kFast = hl::Key::F8;
    static constexpr hl::Key kReapply = hl::Key::F9;

    hl::Ref<SlowMoController> presets;

    void Update() override;
};

// Ends the run at once for looking at the end screens, in development builds: F2 completes the
// level, F3 fails it.
class LevelEndKeys : public hl::Component {
public:
    static constexpr hl::Key kComplete = hl::Key::F2;
    static constexpr hl::Key kFail = hl::Key::F3;

    void Update() override;
};

}  // namespace content
