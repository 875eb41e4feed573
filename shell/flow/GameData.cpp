/*
 * Typed access to the preference store: the key's type picks the overload, and each read hands the
 * key's fallback to the store along with its name. The per-id status has no fixed key, so its two
 * accessors build one on the spot and then go through the same int overloads.
 */
#include "shell/flow/GameData.h"

#include "platform/services/PlayerPrefs.h"

using hl::PlayerPrefs;

namespace {
std::string MiniGameStatusName(int id) {
    return std::string(game_keys::MiniGameStatus.name) + std::to_string(id);
}
}  // namespace

int GameData::Get(const game_keys::Key<int>& key) noexcept {
    return PlayerPrefs::GetInt(key.name, key.fallback);
}
float GameData::Get(const game_keys::Key<float>& key) noexcept {
    return PlayerPrefs::GetFloat(key.name, key.fallback);
}
std::string GameData::Get(const game_keys::Key<std::string>& key) {
    return PlayerPrefs::GetString(key.name, key.fallback);
}

void GameData::Set(const game_keys::Key<int>& key, int value) {
    PlayerPrefs::SetInt(key.name, value);
}
void GameData::Set(const game_keys::Key<float>& key, float value) {
    PlayerPrefs::SetFloat(key.name, value);
}
void GameData::Set(const game_keys::Key<std::string>& key, std::string_view value) {
    PlayerPrefs::SetString(key.name, value);
}

int GameData::MiniGameStatus(int id) {
    // The key holds only a view of its name, so the built string stays in a local that outlives
    // the call.
    const std::string name = MiniGameStatusName(id);
    return Get(game_keys::Key<int>{name, game_keys::MiniGameStatus.fallback});
}

void GameData::MiniGameStatus(int id, int action) {
    const std::string name = MiniGameStatusName(id);
    Set(game_keys::Key<int>{name, game_keys::MiniGameStatus.fallback}, action);
}
