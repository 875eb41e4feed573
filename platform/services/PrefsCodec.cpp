#include "platform/services/PrefsCodec.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/math/FloatChars.h"
#include "platform/services/JsonInput.h"

namespace hl {

static_assert(sizeof(int) == 4, "the store keeps 32-bit integers in int");
static_assert(std::numeric_limits<float>::is_iec559, "floats are written as IEEE 754 binary32");

namespace {

// Shown in messages; a key from a damaged file can be arbitrarily long.
constexpr std::size_t kMaxKeyInMessage = 64;

std::string QuotedKey(std::string_view key) {
    const bool cut = key.size() > kMaxKeyInMessage;
    std::string quoted = nlohmann::json(std::string(key.substr(0, kMaxKeyInMessage)))
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

// The float nearest to a finite double, or nullopt beyond the float range.
std::optional<float> ToFloat(double value) noexcept {
    // NOTE: casting a double beyond FLT_MAX to float is undefined behaviour, not infinity. Up to half a
    // step past FLT_MAX still rounds to it: the short form of FLT_MAX, 3.4028235e+38, is such a value.
    constexpr double kHalfStepPastMax = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(value) < kHalfStepPastMax) return static_cast<float>(value);
    return std::nullopt;
}

// One value of a section, or why it cannot be one.
std::string DecodeValue(std::string_view section, const nlohmann::json& value, PrefValue& decoded) {
    if (section == "ints") {
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) return "is out of the 32-bit integer range";
            decoded = static_cast<std::int32_t>(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return "is out of the 32-bit integer range";
            decoded = static_cast<std::int32_t>(v);
        } else {
            return "is not an integer";
        }
    } else if (section == "floats") {
        if (value.is_number_float()) {
            const auto f = ToFloat(value.get<double>());
            if (!f) return "is out of the float range";
            decoded = *f;
        } else if (value.is_number_unsigned()) {
            decoded = static_cast<float>(value.get<std::uint64_t>());  // a hand-written whole number
        } else if (value.is_number_integer()) {
            decoded = static_cast<float>(value.get<std::int64_t>());
        } else if (value.is_string() && value.get_ref<const std::string&>() == "nan") {
            decoded = std::numeric_limits<float>::quiet_NaN();
        } else if (value.is_string() && value.get_ref<const std::string&>() == "inf") {
            decoded = std::numeric_limits<float>::infinity();
        } else if (value.is_string() && value.get_ref<const std::string&>() == "-inf") {
            decoded = -std::numeric_limits<float>::infinity();
        } else {
            return "is not a number";
        }
    } else {
        if (!value.is_string()) return "is not a string";
        decoded = value.get<std::string>();
    }
    return {};
}

// Fills `out` from a parsed file, leaving out what is bad.
PrefsCodec::DecodeResult DecodeRoot(const nlohmann::json& root, PrefMap& out) {
    PrefsCodec::DecodeResult result;
    if (!root.is_object()) {
        result.error = "the top level is not an object";
        return result;
    }
    if (const auto version = root.find("version"); version != root.end()) {
        if (!version->is_number_integer() || version->get<std::int64_t>() != PrefsCodec::kFormatVersion) {
            result.error = "unknown format version " + JsonInput::Describe(*version);
            return result;
        }
    }
    std::set<std::string, std::less<>> twice;
    for (const auto& [name, section] : root.items()) {
        if (name == "version") continue;
        if (name != "ints" && name != "floats" && name != "strings") {
            result.dropped.push_back("unknown member " + QuotedKey(name));
            continue;
        }
        if (!section.is_object()) {
            result.dropped.push_back("\"" + name + "\" is not an object");
            continue;
        }
        for (const auto& [key, value] : section.items()) {
            PrefValue decoded;
            if (std::string why = DecodeValue(name, value, decoded); !why.empty()) {
                result.dropped.push_back(name + "." + QuotedKey(key) + " " + why);
            } else if (!out.emplace(key, std::move(decoded)).second && twice.insert(key).second) {
                result.dropped.push_back(QuotedKey(key) + " is stored twice");
            }
        }
    }
    // Which of the two is meant cannot be told, so neither is kept.
    for (const std::string& key : twice) out.erase(key);
    return result;
}

// Shortest text for the float when it reads back exactly, else the float's exact value as a
// double; either way parsing the file gives back the same 32-bit value.
nlohmann::json EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[64];
    const auto end = FloatChars::Write(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    const double shortest = std::strtod(text, nullptr);
    if (ToFloat(shortest) == value && std::signbit(shortest) == std::signbit(value)) return shortest;
    return static_cast<double>(value);
}

}  // namespace

std::string PrefsCodec::Encode(const PrefMap& values) {
    // Written out entry by entry in the map's own key order, the way the JSON library prints an
    // object two-space indented: building a JSON object first would look each key up in it, which
    // costs a search per key and made a large store's save quadratic.
    using nlohmann::json;
    const auto dump = [](const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); };
    std::string sections[3];  // ints, floats, strings
    for (const auto& [key, value] : values) {
        const std::size_t index = value.index();
        std::string& section = sections[index];
        section += section.empty() ? "\n    " : ",\n    ";
        section += dump(key);
        section += ": ";
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            section += std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            section += dump(EncodeFloat(*f));
        } else {
            section += dump(std::get<std::string>(value));
        }
    }
    static_assert(std::variant_size_v<PrefValue> == 3);
    constexpr const char* kNames[3] = {"ints", "floats", "strings"};
    std::string text = "{\n  \"version\": " + std::to_string(kFormatVersion);
    for (std::size_t i = 0; i < 3; ++i) {
        text += ",\n  \"";
        text += kNames[i];
        text += "\": {";
        if (!sections[i].empty()) {
            text += sections[i];
            text += "\n  ";
        }
        text += '}';
    }
    text += "\n}\n";
    return text;
}

PrefsCodec::DecodeResult PrefsCodec::Decode(std::string_view text, PrefMap& out) {
    DecodeResult result;
    const nlohmann::json root = JsonInput::Parse(text, result.error);
    if (result.error.empty()) result = DecodeRoot(root, out);
    if (!result.error.empty()) out.clear();
    return result;
}

}  // namespace hl
