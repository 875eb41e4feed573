/*
 * Turns the text of an input script into a list of timed actions, or into one message about the
 * first bad line. LoadInputScript reads the file, ParseInputScript splits it into lines and drops
 * comments, and ParseLine fills one ScriptAction from a line's tokens. Problems travel back as
 * strings, where empty means success, and each level puts its own context in front. The result is
 * all or nothing: after an error no actions are left. Accepted actions are in order of time.
 */
#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/math/FloatChars.h"

namespace hl {

namespace {

// Scripts are a few hundred lines; this only stops a wrong path (a device, a log) from being read
// without end.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxQuotedToken = 40;

// '\r' is included so that files with CRLF line ends parse alike. '\n' is absent because
// ParseInputScript has already split on it.
constexpr bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The tokens are views into the script text and must not outlive it; whatever an action keeps has
// to be copied.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        // After trailing blanks the scan reaches the end with i == start, and no empty token is
        // added.
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A token as it appears in a message: quoted, control and non-ASCII bytes shown as '?', long ones cut.
std::string Quoted(std::string_view token) {
    std::string out = "\"";
    for (std::size_t i = 0; i < token.size() && i < kMaxQuotedToken; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (token.size() > kMaxQuotedToken) out += "...";
    out += '"';
    return out;
}

// The whole of a regular file, or why not. Opened without blocking, so that a named pipe or a
// terminal given by mistake is refused at once instead of holding the start up.
std::string ReadRegularFile(const std::string& path, std::string& text) {
    // O_NONBLOCK keeps open from waiting for a pipe's writer, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. The type is then checked on the open descriptor, so it is that
    // of the very file being read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else {
        char chunk[8192];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            // A signal interrupted the read before any data came; this is no error, so try again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            text.append(chunk, static_cast<std::size_t>(n));
            // Checked after each chunk, so at most 8192 bytes beyond the limit are ever held.
            // Exactly 16 MiB is still accepted.
            if (text.size() > kMaxScriptBytes) {
                problem = "larger than 16 MiB";
                break;
            }
        }
    }
    ::close(fd);
    // A failure part way through must not leave half a script in text.
    if (!problem.empty()) text.clear();
    return problem;
}

std::string NumberText(double value) {
    char text[32];
    const auto end = FloatChars::Write(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

enum class NumberError { None, NotANumber, OutOfRange, NotFinite };

// The number must fill the whole token: "1.5x" is refused, not read as 1.5. The value is meant for
// use only when None is returned.
NumberError ParseDouble(std::string_view token, double& value) noexcept {
    const char* end = token.data() + token.size();
    const auto result = FloatChars::Read(token.data(), end, value);
    // Out of range is reported only if the number ran to the end of the token; with junk behind
    // it, the next line calls it not a number.
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) return NumberError::OutOfRange;
    if (result.ec != std::errc() || result.ptr != end) return NumberError::NotANumber;
    // NaN has to stop here: the callers' range checks use < and >, which are false for NaN and
    // would let it through.
    if (!std::isfinite(value)) return NumberError::NotFinite;
    if (value == 0.0) value = 0.0;  // "-0" reads as 0
    return NumberError::None;
}

// Each text continues a sentence after the quoted token, as in: time "abc" is not a number.
std::string_view NumberProblem(NumberError error) noexcept {
    switch (error) {
        case NumberError::NotANumber: return "is not a number";
        case NumberError::OutOfRange: return "is out of range";
        case NumberError::NotFinite: return "is not a finite number";
        case NumberError::None: break;
    }
    return {};
}

// The reverse of ActionName; a new action needs an entry in both. Matching is exact, so "Press" is
// unknown.
std::optional<ScriptAction::Kind> KindFromName(std::string_view word) noexcept {
    using Kind = ScriptAction::Kind;
    if (word == "press") return Kind::Press;
    if (word == "move") return Kind::Move;
    if (word == "release") return Kind::Release;
    if (word == "click") return Kind::Click;
    if (word == "key") return Kind::Key;
    if (word == "keyup") return Kind::KeyUp;
    if (word == "hover") return Kind::Hover;
    if (word == "stick") return Kind::Stick;
    if (word == "focus") return Kind::Focus;
    if (word == "dt") return Kind::FrameTime;
    if (word == "screen") return Kind::Screen;
    return std::nullopt;
}

// Parses one line that has tokens into `action`; returns the problem, empty when the line is good.
std::string ParseLine(const std::vector<std::string_view>& tokens, ScriptAction& action) {
    using Kind = ScriptAction::Kind;

    // Catches a line such as "press 10 20", where the time was forgotten; otherwise the message
    // would say that "press" is not a number.
    if (KindFromName(tokens[0])) return "missing time before " + Quoted(tokens[0]);
    double time = 0.0;
    if (const NumberError error = ParseDouble(tokens[0], time); error != NumberError::None) {
        return "time " + Quoted(tokens[0]) + " " + std::string(NumberProblem(error));
    }
    if (time < 0.0) return "time " + NumberText(time) + " is negative";
    action.time = time;

    if (tokens.size() < 2) return "missing action after time " + NumberText(time);
    const std::optional<Kind> kind = KindFromName(tokens[1]);
    if (!kind) return "unknown action " + Quoted(tokens[1]);
    action.kind = *kind;
    const std::string actionName = Quoted(tokens[1]);
    // Tokens 0 and 1 are the time and the action. The size check above keeps this unsigned
    // subtraction from wrapping.
    const std::size_t argCount = tokens.size() - 2;
    auto arg = [&tokens](std::size_t i) { return tokens[2 + i]; };
    // `first` is the index of the first surplus argument, which the caller has already found to
    // exist.
    auto extra = [&](std::size_t first) {
        return actionName + " has an extra argument " + Quoted(arg(first));
    };

    // A finger number: a whole number >= 0 in int range.
    auto parseId = [&](std::string_view token) -> std::string {
        int id = -1;
        const char* end = token.data() + token.size();
        const auto result = std::from_chars(token.data(), end, id);
        // from_chars accepts a minus sign, so "-1" parses and is refused by the sign test; -1 is
        // the mouse's pointer id in Input. Too large a number fails through ec, and "1a" through
        // ptr.
        if (result.ec != std::errc() || result.ptr != end || id < 0) {
            return actionName + " ID " + Quoted(token) + " is not a finger number (a whole number >= 0)";
        }
        action.id = id;
        return {};
    };

    switch (*kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Hover:
        case Kind::Stick: {
            // Press and move take an optional finger number as third argument, as in "0.5 press
            // 100 200 1". Hover and stick stop at two.
            const bool pointer = *kind == Kind::Press || *kind == Kind::Move;
            if (argCount < 2) return actionName + " needs X and Y";
            if (argCount > (pointer ? 3u : 2u)) return extra(pointer ? 3 : 2);
            float* targets[2] = {&action.x, &action.y};
            const char* names[2] = {"X", "Y"};
            for (std::size_t i = 0; i < 2; ++i) {
                double value = 0.0;
                NumberError error = ParseDouble(arg(i), value);
                // 1e39 is a valid double but beyond float's maximum of about 3.4e38, and
                // converting such a value is undefined behaviour.
                if (error == NumberError::None && std::fabs(value) > std::numeric_limits<float>::max()) {
                    error = NumberError::OutOfRange;
                }
                if (error != NumberError::None) {
                    return actionName + " " + names[i] + " " + Quoted(arg(i)) + " " +
                           std::string(NumberProblem(error));
                }
                // Tested on the double, before narrowing: 1.00000001 is refused although it would
                // round to 1.0f.
                if (*kind == Kind::Stick && std::fabs(value) > 1.0) {
                    return actionName + " " + names[i] + " " + Quoted(arg(i)) + " is outside -1..1";
                }
                *targets[i] = static_cast<float>(value);
            }
            // Only press and move get here with three arguments. Without the third, action.id
            // keeps its default.
            if (argCount == 3) return parseId(arg(2));
            return {};
        }
        case Kind::Focus:
            if (argCount < 1) return actionName + " needs \"lost\" or \"gained\"";
            if (argCount > 1) return extra(1);
            if (arg(0) != "lost" && arg(0) != "gained") {
                return actionName + " takes \"lost\" or \"gained\", not " + Quoted(arg(0));
            }
            // Only the two words pass the check above, so false means "lost".
            action.gained = arg(0) == "gained";
            return {};
        case Kind::FrameTime: {
            if (argCount < 1) return actionName + " needs a frame time in seconds";
            if (argCount > 1) return extra(1);
            double seconds = 0.0;
            if (const NumberError error = ParseDouble(arg(0), seconds); error != NumberError::None) {
                return actionName + " " + Quoted(arg(0)) + " " + std::string(NumberProblem(error));
            }
            // The runner's own range for --dt.
            if (seconds < 1e-4 || seconds > 1.0) return actionName + " " + NumberText(seconds) + " is outside 1e-4..1 s";
            // The frame time travels in x; this kind has no position.
            action.x = static_cast<float>(seconds);
            return {};
        }
        case Kind::Screen: {
            if (argCount < 2) return actionName + " needs WIDTH and HEIGHT";
            if (argCount > 2) return extra(2);
            int* targets[2] = {&action.width, &action.height};
            const char* names[2] = {"WIDTH", "HEIGHT"};
            for (std::size_t i = 0; i < 2; ++i) {
                const std::string_view token = arg(i);
                // Parses straight into the action. A bad HEIGHT can therefore leave WIDTH already
                // set, which does no harm because ParseInputScript drops the action of a failed
                // line. "1280.5" stops at the dot and is refused.
                const auto result = std::from_chars(token.data(), token.data() + token.size(), *targets[i]);
                if (result.ec != std::errc() || result.ptr != token.data() + token.size() || *targets[i] <= 0 ||
                    *targets[i] > 16384) {
                    return actionName + " " + names[i] + " " + Quoted(token) + " is not a size in pixels (1 to 16384)";
                }
            }
            return {};
        }
        case Kind::Release:
            // A release carries no position, only the optional finger number.
            if (argCount > 1) return extra(1);
            if (argCount == 1) return parseId(arg(0));
            return {};
        case Kind::Click:
            if (argCount < 1) return actionName + " needs a UI object name";
            if (argCount > 1) return extra(1);
            // The name is a single token, so a UI object whose name contains a blank or '#' cannot
            // be clicked from a script.
            action.name = std::string(arg(0));
            return {};
        case Kind::Key:
        case Kind::KeyUp: {
            if (argCount < 1) return actionName + " needs a key name";
            if (argCount > 1) return extra(1);
            const std::optional<int> key = KeyFromName(arg(0));
            if (!key) return "unknown key " + Quoted(arg(0));
            action.key = static_cast<Key>(*key);
            // Stores the name KeyName gives for the key, not the spelling used in the script.
            action.name = std::string(KeyName(*key));
            return {};
        }
    }
    // Every kind returns inside the switch; this covers only a value outside the enumeration.
    return "unknown action " + actionName;
}

}  // namespace

// Gives back the word used in scripts, so FrameTime yields "dt". Keep it in step with
// KindFromName.
std::string_view ActionName(ScriptAction::Kind kind) noexcept {
    using Kind = ScriptAction::Kind;
    switch (kind) {
        case Kind::Press: return "press";
        case Kind::Move: return "move";
        case Kind::Release: return "release";
        case Kind::Click: return "click";
        case Kind::Key: return "key";
        case Kind::KeyUp: return "keyup";
        case Kind::Hover: return "hover";
        case Kind::Stick: return "stick";
        case Kind::Focus: return "focus";
        case Kind::FrameTime: return "dt";
        case Kind::Screen: return "screen";
    }
    return {};
}

// Stops at the first bad line. Empty text, or text with only comments, gives no actions and no
// error.
ScriptParseResult ParseInputScript(std::string_view text) {
    ScriptParseResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <= a last line without '\n' is handled like the others. For "a\nb" (3 bytes) start goes
    // 0, 2, 4 and the loop ends; a final '\n' only adds an empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        // A '#' starts a comment even inside a token: "click Play#2" is read as "click Play".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty()) continue;

        ScriptAction action;
        action.line = lineNumber;
        std::string problem = ParseLine(tokens, action);
        // Compares with the last accepted action, so blank and comment lines in between do not
        // matter. Equal times are allowed, and such actions keep their order in the file.
        if (problem.empty() && !result.actions.empty() && action.time < result.actions.back().time) {
            problem = "time " + NumberText(action.time) + " is earlier than the line before (" +
                      NumberText(result.actions.back().time) + ")";
        }
        if (!problem.empty()) {
            // Drops the good lines before the bad one too, so that a caller cannot play half a
            // script.
            result.actions.clear();
            result.error = "script line " + std::to_string(lineNumber) + ": " + problem;
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    return result;
}

// A file that cannot be read and a script that does not parse both end up in result.error, each
// with the path in it.
ScriptParseResult LoadInputScript(const std::string& path) {
    ScriptParseResult result;
    auto fail = [&](std::string_view problem) {
        result.error = "cannot read input script \"" + path + "\": " + std::string(problem);
        return result;
    };

    std::string text;
    if (const std::string problem = ReadRegularFile(path, text); !problem.empty()) return fail(problem);

    result = ParseInputScript(text);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

}  // namespace hl
