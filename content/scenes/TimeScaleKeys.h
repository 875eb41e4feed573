#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Key.h"

class SlowMoController;

namespace content {

// The time-scale presets on function keys, for development builds: F6 pause, F7 slow motion,
// F8 normal speed, F9 triple speed, F10 the last chosen speed again. (F5 is the window's: it saves
// a replay.)
class TimeScaleKeys : public hl::Component {
public:
    static constexpr hl::Key kPause = hl::Key::F6;
    static constexpr hl::Key kSlow = hl::Key::F7;
    static constexpr hl::Key kNormal = hl::Key::F8;
    static constexpr hl::Key kFast = hl::Key::F9;
    static constexpr hl::Key kReapply = hl::Key::F10;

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
