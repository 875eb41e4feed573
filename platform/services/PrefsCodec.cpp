#include "platform/services/PrefsCodec.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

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

// Fills `out` from a parsed file; returns why the file has the wrong shape, or "" when it is good.
std::string DecodeRoot(const nlohmann::json& root, PrefMap& out) {
    using nlohmann::json;
    if (!root.is_object()) return "the top level is not an object";
    for (const auto& [name, section] : root.items()) {
        if (name == "version") {
            if (!section.is_number_integer() || section.get<std::int64_t>() != PrefsCodec::kFormatVersion) {
                return "unknown format version " + section.dump();
            }
            continue;
        }
        if (name != "ints" && name != "floats" && name != "strings")
            return "unknown member " + QuotedKey(name);
        if (!section.is_object()) return "\"" + name + "\" is not an object";
        for (const auto& [key, value] : section.items()) {
            const std::string where = name + "." + QuotedKey(key);
            PrefValue decoded;
            if (name == "ints") {
                if (value.is_number_unsigned()) {
                    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
                        return where + " is out of the 32-bit integer range";
                    }
                    decoded = static_cast<std::int32_t>(value.get<std::uint64_t>());
                } else if (value.is_number_integer()) {
                    const auto v = value.get<std::int64_t>();
                    if (v < INT32_MIN || v > INT32_MAX) return where + " is out of the 32-bit integer range";
                    decoded = static_cast<std::int32_t>(v);
                } else {
                    return where + " is not an integer";
                }
            } else if (name == "floats") {
                if (value.is_number_float()) {
                    const auto f = ToFloat(value.get<double>());
                    if (!f) return where + " is out of the float range";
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
                    return where + " is not a number";
                }
            } else {
                if (!value.is_string()) return where + " is not a string";
                decoded = value.get<std::string>();
            }
            if (!out.emplace(key, std::move(decoded)).second) return QuotedKey(key) + " is stored twice";
        }
    }
    return {};
}

// Shortest text for the float when it reads back exactly, else the float's exact value as a
// double; either way parsing the file gives back the same 32-bit value.
nlohmann::ordered_json EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    const double shortest = std::strtod(text, nullptr);
    if (ToFloat(shortest) == value && std::signbit(shortest) == std::signbit(value)) return shortest;
    return static_cast<double>(value);
}

}  // namespace

std::string PrefsCodec::Encode(const PrefMap& values) {
    using nlohmann::ordered_json;
    ordered_json ints = ordered_json::object();
    ordered_json floats = ordered_json::object();
    ordered_json strings = ordered_json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ints[key] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            floats[key] = EncodeFloat(*f);
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    ordered_json root = ordered_json::object();
    root["version"] = kFormatVersion;
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    std::string text = root.dump(2, ' ', false, ordered_json::error_handler_t::replace);
    text += '\n';
    return text;
}

std::string PrefsCodec::Decode(std::string_view text, PrefMap& out) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    std::string reason = root.is_discarded() ? "not valid JSON" : DecodeRoot(root, out);
    if (!reason.empty()) out.clear();
    return reason;
}

}  // namespace hl
