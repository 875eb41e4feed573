#include "platform/services/PreferenceFlush.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "tests/support/Files.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Sets a preference as it is torn down.
class Farewell : public Component {
public:
    void OnDestroy() override { PlayerPrefs::SetInt("Farewell", 1); }
};

nlohmann::json Saved(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// A store changed during a frame is on disk when the frame ends, and what the objects change while
// the engine shuts down is written after them.
TEST(PreferenceFlushTest, TheStoreIsWrittenAtTheEndOfEachFrameAndAfterTheObjectsAtShutdown) {
    const test::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.Path()) / "prefs.json";
    PlayerPrefs::Open(file);
    {
        test::TestEngine engine;
        GameObject::Create("farewell")->AddComponent<Farewell>();
        PlayerPrefs::SetInt("Coins", 3);
        EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
        engine.Tick(kDt);
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
        EXPECT_EQ(Saved(file)["ints"]["Coins"], 3);

        engine.Shutdown();
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "what OnDestroy set was left unsaved";
        EXPECT_EQ(Saved(file)["ints"]["Farewell"], 1);
    }
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace hl
