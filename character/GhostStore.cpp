/*
 * Decides which ghost a daily run races against, from static memory backed by files. Best fills a
 * level's slot from disk at most once for the date it holds, and KeepBest updates file and slot
 * together. A ghost from someone else passes through OfferShared, which decodes and checks it
 * before it takes the single shared place; Shared then returns it only for its own course. A
 * refused file ends in a message and no ghost.
 */
#include "character/GhostStore.h"

#include "platform/core/Debug.h"
#include "platform/core/Trace.h"
#include "platform/services/AtomicFile.h"

namespace {
const char* LevelName(int level) {
    return level == 1 ? "zipline" : "slackline";
}

// A note about the player's files (where a ghost is kept, what was set aside or refused): traced,
// but left out of the trace's digest, since a replay keeps its ghosts in memory and does not
// repeat it.
void Note(bool warning, const std::string& text) {
    hl::Trace::SuspendDigest(true);
    if (warning) {
        hl::Debug::LogWarning(text);
    } else {
        hl::Debug::Log(text);
    }
    hl::Trace::SuspendDigest(false);
}
}  // namespace

std::filesystem::path GhostStore::FileFor(std::string_view date, int level) {
    // An empty path means memory only: Best and KeepBest test for it and leave the disk alone.
    if (folder.empty()) return {};
    return folder / ("ghost-" + std::string(date) + "-" + LevelName(level) + ".ghost");
}

const GhostFile* GhostStore::Best(std::string_view date, int level) {
    if (level < 0 || level > 1) return nullptr;
    Slot& slot = best_[static_cast<std::size_t>(level)];
    // A slot holds one date. Asking for another drops the held run and clears `looked`, so a
    // pointer returned earlier must not be kept across such a call.
    if (slot.date != date) slot = Slot{false, std::string(date), std::nullopt};
    if (slot.file) return &*slot.file;
    if (slot.looked) return nullptr;
    // Set before the read, so a missing or refused file is tried once, not on every call.
    slot.looked = true;
    const std::filesystem::path file = FileFor(date, level);
    if (file.empty()) return nullptr;
    hl::AtomicFile files;
    const hl::FileSystem::ReadResult read = files.Read(file, GhostFile::kMaxBytes);
    if (read.missing) return nullptr;
    // A file that does not read is damaged; one that reads but cannot race here (another version
    // of the game made it, or it was renamed) is set aside the same way, under its own reason.
    std::string why = read.error;
    bool damaged = true;
    if (why.empty()) {
        GhostFile::Decoded decoded = GhostFile::Decode(read.text);
        why = decoded.error;
        if (decoded.file) {
            why = decoded.file->RefusalFor(game, date, level);
            // The bytes decoded, so a refusal is now worded as "cannot race" instead of "is
            // damaged".
            damaged = false;
        }
        if (why.empty()) {
            slot.file = std::move(decoded.file);
            return &*slot.file;
        }
    }
    std::string error;
    // Runs before the message is built, which needs its result and `error`.
    const std::optional<std::filesystem::path> aside = files.SetAside(file, error);
    Note(true, "the ghost " + file.string() + (damaged ? " is damaged (" : " cannot race (") + why + "); " +
                          (aside ? "set aside as " + aside->string() : "it could not be set aside: " + error) +
                          "; the run goes on without a ghost");
    return nullptr;
}

// Makes no comparison with the run already held; the caller decides that this one is better.
bool GhostStore::KeepBest(GhostFile file) {
    if (file.level < 0 || file.level > 1) return false;
    if (recording && file.recording.empty()) file.recording = recording();
    const std::filesystem::path path = FileFor(file.date, file.level);
    // Stays true without a folder: keeping the run in memory alone counts as success.
    bool written = true;
    if (!path.empty()) {
        hl::AtomicFile files;
        if (const std::string why = files.Replace(path, file.Encode()); !why.empty()) {
            Note(true, "the day's best run could not be kept in " + path.string() + ": " + why);
            // Only the result changes; the run still goes into the slot below and can be raced
            // from memory.
            written = false;
        } else {
            Note(false, "the day's best run is kept in " + path.string() +
                           "; share that file, and race it with: highline --ghost FILE");
        }
    }
    Slot& slot = best_[static_cast<std::size_t>(file.level)];
    // Copied before `file` is moved from below.
    slot.date = file.date;
    slot.looked = true;
    slot.file = std::move(file);
    return written;
}

std::string GhostStore::OfferShared(std::string_view bytes, std::string_view from, std::string_view today) {
    GhostFile::Decoded decoded = GhostFile::Decode(bytes);
    std::string why = decoded.error;
    if (decoded.file) {
        why = decoded.file->RefusalForGame(game);
        // With today 2027-01-04, a ghost of 2027-01-03 is refused and the message suggests --date
        // 2027-01-03.
        if (why.empty() && decoded.file->date != today) {
            why = "it is of the daily course of " + decoded.file->date + ", not of today's (" + std::string(today) +
                  "); race it on its day with --date " + decoded.file->date;
        }
    }
    if (!why.empty()) {
        const std::string message = "the ghost " + std::string(from) + " is refused: " + why;
        Note(true, message);
        // Returning here leaves a ghost accepted earlier in place.
        return message;
    }
    Note(false, "the ghost " + std::string(from) + " (" + LevelName(decoded.file->level) + ", " + decoded.file->date +
                   ") races on the next daily run");
    // One place serves both mini-games, so a zipline ghost replaces a slackline one. The move
    // follows the note, which still reads `decoded.file`.
    shared_ = std::move(decoded.file);
    return {};
}

std::string GhostStore::OfferSharedFile(const std::filesystem::path& path, std::string_view today) {
    hl::AtomicFile files;
    const hl::FileSystem::ReadResult read = files.Read(path, GhostFile::kMaxBytes);
    if (read.missing || !read.error.empty()) {
        const std::string message = "the ghost " + path.string() + " cannot be read: " +
                                    (read.missing ? std::string("there is no such file") : read.error);
        Note(true, message);
        return message;
    }
    return OfferShared(read.text, path.string(), today);
}

const GhostFile* GhostStore::Shared(std::string_view date, int level) {
    if (!shared_ || shared_->date != date || shared_->level != level) return nullptr;
    return &*shared_;
}

std::string GhostStore::ExportBest(std::string_view date, int level) {
    const GhostFile* best = Best(date, level);
    return best != nullptr ? best->Encode() : std::string();
}

void GhostStore::Clear() {
    // With `looked` false again, the next Best goes back to the file.
    best_ = {Slot{false, {}, {}}, Slot{false, {}, {}}};
    shared_.reset();
}
