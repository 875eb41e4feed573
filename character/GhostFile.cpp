/*
 * Turns a ghost run into bytes and back, and tells whether a decoded one suits a given build, day
 * and mini-game. The bytes are a line with magic and format number, a line of JSON, then the
 * encoded pose track up to the end. Decode takes these in the same order and stops at the first
 * problem, returning a reason and no file. The two RefusalFor checks answer with an empty string
 * when nothing stands in the way.
 */
#include "character/GhostFile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {
const char* LevelName(int level) {
    return level == 1 ? "zipline" : "slackline";
}
}  // namespace

std::string GhostFile::Encode() const {
    nlohmann::json header = {{"game", game},   {"date", date},   {"level", level},           {"completed", completed},
                             {"seconds", seconds}, {"score", score}, {"recording", recording}};
    std::string out = std::string(kMagic) + " " + std::to_string(kFormat) + "\n";
    // An indent of -1 keeps the JSON on one line and newlines inside strings are escaped, so
    // Decode can take the next newline as its end. Invalid UTF-8 is replaced, where the default
    // handler would throw.
    out += header.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += "\n";
    out += track.Encode();
    return out;
}

GhostFile::Decoded GhostFile::Decode(std::string_view bytes) {
    Decoded result;
    auto refuse = [&result](std::string why) {
        result.error = std::move(why);
        return result;
    };
    if (bytes.size() > kMaxBytes) return refuse("it is larger than any ghost file (" + std::to_string(bytes.size()) + " bytes)");
    const std::size_t first = bytes.find('\n');
    if (first == std::string_view::npos || bytes.substr(0, kMagic.size()) != kMagic) return refuse("it is no ghost file");
    const std::string_view formatText = bytes.substr(kMagic.size(), first - kMagic.size());
    // The match is exact, leading space included, so even a carriage return before the newline is
    // refused.
    if (formatText != " " + std::to_string(kFormat)) {
        return refuse("it is a ghost file in format \"" + std::string(formatText.substr(0, 16)) + "\"; this game reads format " +
                      std::to_string(kFormat));
    }
    const std::size_t second = bytes.find('\n', first + 1);
    if (second == std::string_view::npos) return refuse("it is cut short before its pose track");
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    const nlohmann::json header = nlohmann::json::parse(bytes.substr(first + 1, second - first - 1), nullptr, false);
    if (header.is_discarded() || !header.is_object()) return refuse("its description line is no JSON object");
    GhostFile file;
    const auto field = [&header](const char* name) -> const nlohmann::json* {
        const auto it = header.find(name);
        return it == header.end() ? nullptr : &*it;
    };
    const nlohmann::json* gameField = field("game");
    const nlohmann::json* dateField = field("date");
    const nlohmann::json* levelField = field("level");
    const nlohmann::json* completedField = field("completed");
    const nlohmann::json* secondsField = field("seconds");
    const nlohmann::json* scoreField = field("score");
    const nlohmann::json* recordingField = field("recording");
    // Kinds are checked before any get, which would throw on a mismatch. Only "recording" may be
    // absent, but if present it must be a string.
    if (gameField == nullptr || !gameField->is_string() || dateField == nullptr || !dateField->is_string() ||
        levelField == nullptr || !levelField->is_number_integer() || completedField == nullptr ||
        !completedField->is_boolean() || secondsField == nullptr || !secondsField->is_number() || scoreField == nullptr ||
        !scoreField->is_number_integer() || (recordingField != nullptr && !recordingField->is_string())) {
        return refuse("its description lacks a field or holds one of the wrong kind");
    }
    file.game = gameField->get<std::string>();
    file.date = dateField->get<std::string>();
    const long long level = levelField->get<long long>();
    // Provisional: a level of 2 becomes 0 here, and the check on the unconverted number below then
    // refuses the file.
    file.level = level == 1 ? 1 : 0;
    file.completed = completedField->get<bool>();
    file.seconds = secondsField->get<float>();
    // Clamped while still 64 bits wide, so 5000000000 becomes 1000000000 instead of overflowing
    // int, and -5 becomes 0.
    file.score = static_cast<int>(std::clamp<long long>(scoreField->get<long long>(), 0, 1000000000));
    if (recordingField != nullptr) file.recording = recordingField->get<std::string>();
    if (level != 0 && level != 1) return refuse("it is of mini-game " + std::to_string(level) + ", which there is none of");
    std::string why;
    std::optional<PoseTrack> track = PoseTrack::Decode(bytes.substr(second + 1), why);
    if (!track) return refuse(why);
    if (track->Empty()) return refuse("its pose track holds no pose");
    file.track = std::move(*track);
    result.file = std::move(file);
    return result;
}

std::string GhostFile::RefusalForGame(std::string_view build) const {
    if (game != build) return "it was made by " + game + ", not by this game (" + std::string(build) + ")";
    return {};
}

std::string GhostFile::RefusalFor(std::string_view build, std::string_view day, int forLevel) const {
    // The build is compared first, so its reason wins when several things differ.
    if (std::string why = RefusalForGame(build); !why.empty()) return why;
    if (date != day) return "it is of the daily course of " + date + ", not of " + std::string(day);
    if (level != forLevel) return std::string("it is a ") + LevelName(level) + " ghost, not a " + LevelName(forLevel) + " one";
    return {};
}
