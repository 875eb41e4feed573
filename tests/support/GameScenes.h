#pragma once

#include <gtest/gtest.h>

#include "app/run/BaseSystems.h"
#include "content/scenes/Scenes.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"
#include "tests/support/TestEngine.h"

namespace hl::test {

// The real game's scenes in process: an in-memory store, no analytics log file, and an engine with
// the systems and scenes a run installs. No scene is loaded yet; a test sets its store first.
class GameScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        Analytics::DisableLogFile();
        app::InstallGameSystems(engine);
        content::RegisterScenes(engine);
    }
    void TearDown() override { Analytics::Shutdown(); }

    TestEngine engine;
};

}  // namespace hl::test
