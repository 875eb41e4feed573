/*
 * Turns the comment lines of a recording into a RecordingHeader, and supplies the text forms of
 * numbers and digests. ParseRecordingHeader walks the text once: the first line decides whether it
 * is a recording at all, and after that check lines and "key: value" lines fill the header while
 * script lines pass by unread. The first recording line that does not read ends the walk with an
 * error. The header then holds just what came before that line, so a caller has to look at the
 * error before using the header.
 */
#include "app/run/ReplayFile.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "platform/math/FloatChars.h"
#include "shell/flow/DailyDate.h"

namespace app {

namespace {

constexpr std::string_view kCheckPrefix = "# check ";

// The carriage return goes too, so that a file with Windows line endings reads the same as one
// without.
std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Succeeds only when the number takes up the whole text: as an integer "60" reads, while "60x", "
// 60" and an empty text do not, so callers trim first where blanks may occur. A value too large
// for an integer type fails as well, and so does a minus sign for an unsigned one.
template <class T>
bool ReadNumber(std::string_view text, T& out, int base = 10) noexcept {
    const char* end = text.data() + text.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>) {
        r = hl::FloatChars::Read(text.data(), end, out);
    } else {
        r = std::from_chars(text.data(), end, out, base);
    }
    return r.ec == std::errc() && r.ptr == end;
}

// A value as it appears in a message: quoted and cut short.
std::string Shown(std::string_view value) {
    constexpr std::size_t kMost = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size() && i < kMost; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        // Control characters and bytes outside ASCII become '?', so a damaged line cannot break up
        // the message.
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (value.size() > kMost) out += "...";
    return out + "\"";
}

}  // namespace

std::string NumberText(double value) {
    char text[32];
    const auto end = hl::FloatChars::Write(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Padded with zeros to 16 digits, because ParseRecordingHeader refuses a digest of any other
// length; the 17th char holds the terminator.
std::string DigestText(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

RecordingHeaderResult ParseRecordingHeader(std::string_view text) {
    RecordingHeaderResult result;
    RecordingHeader& h = result.header;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        // After a last line without a newline this lands one past the size, which ends the loop.
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& problem) {
            result.error = "recording line " + std::to_string(lineNumber) + ": " + problem;
            return result;
        };

        if (lineNumber == 1) {
            if (line.substr(0, kRecordingMagic.size()) != kRecordingMagic) return result;  // a plain script
            int format = 0;
            if (!ReadNumber(Trim(line.substr(kRecordingMagic.size())), format) || format < 1) {
                return fail("the format number " + Shown(line.substr(kRecordingMagic.size())) + " does not read");
            }
            // isRecording is still false here, so a newer format is told apart from a plain script
            // by the error alone.
            if (format > kRecordingFormat) {
                return fail("made by a newer build (format " + std::to_string(format) + "; this build reads " +
                            std::to_string(kRecordingFormat) + ")");
            }
            h.isRecording = true;
            continue;
        }
        // Script lines are skipped but have been counted, so the line numbers in errors match the
        // text.
        if (line.empty() || line.front() != '#') continue;

        // Handled before the search for a colon: a check line has none and would be passed over
        // there as an ordinary comment.
        if (line.substr(0, kCheckPrefix.size()) == kCheckPrefix) {
            // "# check FRAME TIME DIGEST"
            std::string_view rest = line.substr(kCheckPrefix.size());
            std::string_view parts[3];
            for (std::string_view& part : parts) {
                rest = Trim(rest);
                const std::size_t space = rest.find(' ');
                // With no space left, the npos length takes all of the rest. "60 1
                // 9b1c0f2e55a7d3c1" splits into frame, time and digest; a missing part stays empty
                // and is refused below, and a fourth is left over in rest and refused too.
                part = rest.substr(0, space);
                rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
            }
            ReplayCheck check;
            if (!Trim(rest).empty() || !ReadNumber(parts[0], check.frame) || check.frame < 1 ||
                !ReadNumber(parts[1], check.gameTime) || parts[2].size() != 16 || !ReadNumber(parts[2], check.digest, 16)) {
                return fail("a check needs a frame, a game time and a 16-digit digest, not " +
                            Shown(line.substr(kCheckPrefix.size())));
            }
            // Frames must rise strictly, which keeps the checks sorted and free of duplicates:
            // after a check of frame 60, another of frame 60 is an error.
            if (!h.checks.empty() && check.frame <= h.checks.back().frame) {
                return fail("check of frame " + std::to_string(check.frame) + " comes after the one of frame " +
                            std::to_string(h.checks.back().frame));
            }
            h.checks.push_back(check);
            continue;
        }

        // The first colon splits the line and later ones stay in the value, so the JSON after
        // "remote config" comes through whole. When a key is repeated the last value stands,
        // except for tune, which collects each one.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // a comment of the reader's own
        const std::string_view key = Trim(line.substr(1, colon - 1));
        const std::string_view value = Trim(line.substr(colon + 1));
        auto problem = [&](std::string_view what) { return fail(std::string(key) + " " + Shown(value) + " " + std::string(what)); };
        if (key == "recorded by") {
            h.recordedBy = std::string(value);
        } else if (key == "seed") {
            std::uint32_t seed = 0;
            if (!ReadNumber(value, seed)) return problem("is not a seed (0 to 4294967295)");
            h.seed = seed;
        } else if (key == "screen") {
            const std::size_t x = value.find('x');
            int w = 0, hgt = 0;
            if (x == std::string_view::npos || !ReadNumber(value.substr(0, x), w) || !ReadNumber(value.substr(x + 1), hgt) ||
                w <= 0 || hgt <= 0 || w > 16384 || hgt > 16384) {
                return problem("is not WIDTHxHEIGHT in pixels");
            }
            h.screenWidth = w;
            h.screenHeight = hgt;
        } else if (key == "refresh") {
            int hz = 0;
            if (!ReadNumber(value, hz) || hz < 0 || hz > 1000) return problem("is not a refresh rate in Hz");
            h.refreshHz = hz;
        } else if (key == "scene") {
            int scene = 0;
            if (!ReadNumber(value, scene) || scene < 0) return problem("is not a build index");
            h.scene = scene;
        } else if (key == "development") {
            if (value != "0" && value != "1") return problem("is neither 0 nor 1");
            h.development = value == "1";
        } else if (key == "remote config") {
            h.remoteConfig = std::string(value);
        } else if (key == "preferences") {
            h.preferences = std::string(value);
        } else if (key == "attract") {
            if (value != "0" && value != "1") return problem("is neither 0 nor 1");
            h.attract = value == "1";
        } else if (key == "tune") {
            h.tunes.emplace_back(value);
        } else if (key == "date") {
            h.dailyDay = DailyDate::Parse(value);
            if (!h.dailyDay) return problem("is not a date YYYY-MM-DD");
        } else if (key == "end") {
            long long frames = 0;
            // Only the text before the first space is read, so "600 frames" gives 600. Without an
            // end line, frames stays unset.
            const std::size_t space = value.find(' ');
            if (!ReadNumber(value.substr(0, space), frames) || frames < 0) return problem("is not a number of frames");
            h.frames = frames;
        }
        // Other "key: value" comments are notes for people.
    }
    return result;
}

}  // namespace app
