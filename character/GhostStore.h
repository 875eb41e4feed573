#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "character/GhostFile.h"

// Where ghosts are kept: each mini-game's best run of the day as a ghost file in the replays
// folder ("ghost-2027-01-04-slackline.ghost"), held in memory as well, and the ghost someone else
// shared (a file given on the command line, dropped on the window or uploaded in a browser), which
// races instead of one's own best on its day's course. A damaged file is set aside with a warning;
// the run goes on without a ghost.
class GhostStore {
public:
    GhostStore() = delete;

    // --- set by the front-end ---
    // The replays folder; empty keeps ghosts in memory only (a fresh store).
    static inline std::filesystem::path folder;
    // The build that makes and accepts ghost files, e.g. "highline 0.1".
    static inline std::string game = "highline";
    // The session's input recording so far, kept in a ghost file beside its track; may be unset.
    static inline std::function<std::string()> recording;

    // --- one's own best ---
    [[nodiscard]] static std::filesystem::path FileFor(std::string_view date, int level);
    // The best run kept for the course, or nullptr: from memory, else read from its file (a damaged
    // or foreign file is set aside, with a warning).
    [[nodiscard]] static const GhostFile* Best(std::string_view date, int level);
    // Keeps `file` as the best of its course, in memory and in its file; false (with a warning) when
    // the file could not be written.
    static bool KeepBest(GhostFile file);

    // --- someone else's ---
    // Takes a shared ghost file's bytes (`from` names it in messages). "" when it was taken, else
    // why it was refused: not a ghost file, damaged, or of another version or day.
    [[nodiscard]] static std::string OfferShared(std::string_view bytes, std::string_view from, std::string_view today);
    // The same, reading the file at `path`.
    [[nodiscard]] static std::string OfferSharedFile(const std::filesystem::path& path, std::string_view today);
    // The shared ghost for the course, or nullptr.
    [[nodiscard]] static const GhostFile* Shared(std::string_view date, int level);

    // The bytes of the best of the course as a file to share (a browser's download); empty when none.
    [[nodiscard]] static std::string ExportBest(std::string_view date, int level);

    // Forgets everything held in memory (the files stay).
    static void Clear();

private:
    struct Slot {
        bool looked;  // the file was read (or found missing) for this date
        std::string date;
        std::optional<GhostFile> file;
    };
    static inline std::array<Slot, 2> best_{Slot{false, {}, {}}, Slot{false, {}, {}}};
    static inline std::optional<GhostFile> shared_;
};
