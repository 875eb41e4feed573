#pragma once

#include "app/run/BaseSystems.h"
#include "platform/core/Engine.h"

namespace hl::test {

// An engine as a run starts it: with the base systems (the input frame start, the default scene
// look, the preference flush) that the session installs first. Tests add the rest (audio, UI, the
// fader) themselves where they need them.
class TestEngine : public Engine {
public:
    TestEngine() { app::InstallBaseSystems(*this); }
};

}  // namespace hl::test
