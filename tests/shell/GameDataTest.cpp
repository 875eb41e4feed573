/*
 * The accessors for saved game values are checked against the preference store beneath them. The
 * tests cover the values given by an empty store, the exact key and type each value is written
 * under, and the keys built from a mini-game id. Calling an accessor with a value writes it, and
 * calling it without one reads it.
 */
#include "shell/flow/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/services/PlayerPrefs.h"

namespace {

class GameDataTest : public ::testing::Test {
protected:
    // Each test gets its own store in memory, so values neither carry over between tests nor touch
    // saved preferences.
    void SetUp() override { hl::PlayerPrefs::OpenInMemory(); }
    void TearDown() override { hl::PlayerPrefs::Close(); }
};

// Reads are converted to float so that one table can hold both integer and float accessors; the
// text value is checked apart from it.
TEST_F(GameDataTest, AnEmptyStoreGivesTheFirstRunValues) {
    struct Case {
        const char* what;
        std::function<float()> read;
        float expected;
    };
    const Case cases[] = {
        {"LevelId", [] { return float(GameData::LevelId()); }, 0},
        {"SlackLineLevel", [] { return float(GameData::SlackLineLevel()); }, 0},
        {"VisibleLevelId", [] { return float(GameData::VisibleLevelId()); }, 0},
        {"SoundVolume", [] { return GameData::SoundVolume(); }, 1},
        {"Vibration", [] { return GameData::Vibration(); }, 1},
        {"IsRated", [] { return float(GameData::IsRated()); }, 0},
        {"PP", [] { return float(GameData::PP()); }, 0},
        {"Coins", [] { return float(GameData::Coins()); }, 0},
        {"Score", [] { return float(GameData::Score()); }, 0},
        {"Tutorial", [] { return float(GameData::Tutorial()); }, 1},
        {"SL_Tutorial", [] { return float(GameData::SL_Tutorial()); }, 0},
        {"MiniGameStatus(3)", [] { return float(GameData::MiniGameStatus(3)); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
    EXPECT_EQ(GameData::Scenario(), "Manual");
}

TEST_F(GameDataTest, EachValueIsStoredUnderItsKeyAndReadBackAtOnce) {
    GameData::LevelId(1);
    GameData::SlackLineLevel(4);
    GameData::VisibleLevelId(2);
    // Zero differs from the first-run value of 1, so reading 0 back proves that the write took
    // place.
    GameData::SoundVolume(0);
    GameData::Vibration(0);
    GameData::IsRated(1);
    GameData::PP(1);
    GameData::Coins(12);
    GameData::Score(140);
    GameData::Tutorial(3);
    GameData::SL_Tutorial(2);
    GameData::Scenario("Zipline");

    using hl::PlayerPrefs;
    // The fallback of -9 is never stored here, so a missing or differently named key fails the
    // check instead of passing by chance.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelId", -9), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SlackLineLevel", -9), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevelId", -9), 2);
    // The sound setting lives under "Sound", not under the accessor's name.
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound", -9), 0.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundVolume"));
    EXPECT_EQ(PlayerPrefs::GetFloat("Vibration", -9), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("IsRated", -9), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PP", -9), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -9), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("Score", -9), 140);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", -9), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("SL_Tutorial", -9), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Scenario", "?"), "Zipline");

    EXPECT_EQ(GameData::LevelId(), 1);
    EXPECT_EQ(GameData::SoundVolume(), 0.0f);
    EXPECT_EQ(GameData::Tutorial(), 3);
    EXPECT_EQ(GameData::Scenario(), "Zipline");
}

TEST_F(GameDataTest, MiniGameStatusKeysCarryTheIdInDecimalWithItsSign) {
    GameData::MiniGameStatus(7, 5);
    // A negative id keeps its sign in the key, "MiniGameStatus-1", so it does not collide with id
    // 1, which still reads 0 below.
    GameData::MiniGameStatus(-1, 9);
    EXPECT_EQ(hl::PlayerPrefs::GetInt("MiniGameStatus7", 0), 5);
    EXPECT_EQ(hl::PlayerPrefs::GetInt("MiniGameStatus-1", 0), 9);
    EXPECT_EQ(GameData::MiniGameStatus(7), 5);
    EXPECT_EQ(GameData::MiniGameStatus(-1), 9);
    EXPECT_EQ(GameData::MiniGameStatus(1), 0);
}

}  // namespace
