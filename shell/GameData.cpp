/*
 * Maps each pair of accessors onto one key of the preference store: the getter passes the key with
 * a default, the setter passes the same key with the new value. Values go through unchecked, so
 * ranges are left to the callers. The key strings tie the code to values already saved on a
 * device: with a changed string, the getter would give its default again.
 */
#include "shell/GameData.h"

#include "platform/services/PlayerPrefs.h"

namespace {
// Every key the game keeps, with its default.
constexpr const char* kLevelId = "LevelId";
constexpr const char* kSlackLineLevel = "SlackLineLevel";
constexpr const char* kVisibleLevelId = "VisibleLevelId";
constexpr const char* kSound = "Sound";
constexpr const char* kVibration = "Vibration";
constexpr const char* kIsRated = "IsRated";
constexpr const char* kPP = "PP";
constexpr const char* kCoins = "Coins";
constexpr const char* kScore = "Score";
constexpr const char* kTutorial = "Tutorial";
constexpr const char* kSL_Tutorial = "SL_Tutorial";
constexpr const char* kScenario = "Scenario";
// A prefix, not a whole key: MiniGameStatusKey appends the number.
constexpr const char* kMiniGameStatus = "MiniGameStatus";

// With no stored value Tutorial() gives 1, while SL_Tutorial() gives 0.
constexpr int kTutorialDefault = 1;
// Shared by sound and vibration, so both are on until a setting is written.
constexpr float kSettingOn = 1.0f;
// ABDependent::ModeMenuSkipped looks for "SlackLine" and "Zipline", so with this default the mode
// menu stays.
constexpr const char* kScenarioDefault = "Manual";

// The number ends the key, so two different ids never share one: 1 gives "MiniGameStatus1" and 12
// gives "MiniGameStatus12".
std::string MiniGameStatusKey(int id) {
    return kMiniGameStatus + std::to_string(id);
}
}  // namespace

using hl::PlayerPrefs;

int GameData::LevelId() {
    return PlayerPrefs::GetInt(kLevelId, 0);
}
void GameData::LevelId(int value) {
    PlayerPrefs::SetInt(kLevelId, value);
}
int GameData::SlackLineLevel() {
    return PlayerPrefs::GetInt(kSlackLineLevel, 0);
}
void GameData::SlackLineLevel(int value) {
    PlayerPrefs::SetInt(kSlackLineLevel, value);
}
int GameData::VisibleLevelId() {
    return PlayerPrefs::GetInt(kVisibleLevelId, 0);
}
void GameData::VisibleLevelId(int value) {
    PlayerPrefs::SetInt(kVisibleLevelId, value);
}

float GameData::SoundVolume() {
    return PlayerPrefs::GetFloat(kSound, kSettingOn);
}
void GameData::SoundVolume(float value) {
    PlayerPrefs::SetFloat(kSound, value);
}
float GameData::Vibration() {
    return PlayerPrefs::GetFloat(kVibration, kSettingOn);
}
void GameData::Vibration(float value) {
    PlayerPrefs::SetFloat(kVibration, value);
}
int GameData::IsRated() {
    return PlayerPrefs::GetInt(kIsRated, 0);
}
void GameData::IsRated(int value) {
    PlayerPrefs::SetInt(kIsRated, value);
}
int GameData::PP() {
    return PlayerPrefs::GetInt(kPP, 0);
}
void GameData::PP(int value) {
    PlayerPrefs::SetInt(kPP, value);
}

int GameData::Coins() {
    return PlayerPrefs::GetInt(kCoins, 0);
}
void GameData::Coins(int value) {
    PlayerPrefs::SetInt(kCoins, value);
}
int GameData::Score() {
    return PlayerPrefs::GetInt(kScore, 0);
}
void GameData::Score(int value) {
    PlayerPrefs::SetInt(kScore, value);
}
int GameData::Tutorial() {
    return PlayerPrefs::GetInt(kTutorial, kTutorialDefault);
}
void GameData::Tutorial(int value) {
    PlayerPrefs::SetInt(kTutorial, value);
}
int GameData::SL_Tutorial() {
    return PlayerPrefs::GetInt(kSL_Tutorial, 0);
}
void GameData::SL_Tutorial(int value) {
    PlayerPrefs::SetInt(kSL_Tutorial, value);
}

std::string GameData::Scenario() {
    return PlayerPrefs::GetString(kScenario, kScenarioDefault);
}
void GameData::Scenario(const std::string& value) {
    PlayerPrefs::SetString(kScenario, value);
}

int GameData::MiniGameStatus(int id) {
    return PlayerPrefs::GetInt(MiniGameStatusKey(id), 0);
}
void GameData::MiniGameStatus(int id, int action) {
    PlayerPrefs::SetInt(MiniGameStatusKey(id), action);
}
