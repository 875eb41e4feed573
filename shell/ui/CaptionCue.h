#pragma once

#include "platform/core/Engine.h"
#include "shell/ui/Captions.h"

// Says its cue's caption each time its object appears (the finish view, which brings the crowd's
// cheer with it).
class CaptionCue : public hl::Component {
public:
    Captions::Cue cue = Captions::Cue::Crowd;

    void OnEnable() override { Captions::Say(cue); }
};
