#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hl {

// One stored preference: a 32-bit integer, a 32-bit float or a string.
using PrefValue = std::variant<std::int32_t, float, std::string>;
// The preference store's contents by key, in key order (the order they are written in).
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// The preference file's text for a PrefMap, and back. The file is JSON, two-space indented, with
// one section per type, keys in order and a newline at the end:
//
//     {
//       "version": 1,
//       "ints": {
//         "Coins": 12
//       },
//       "floats": {
//         "Sound": 1.0
//       },
//       "strings": {}
//     }
//
// Floats are written in their shortest form when that reads back to the same 32-bit value, else as
// the float's exact value, so every float reads back bit for bit; NaN and infinities are the
// strings "nan", "inf" and "-inf". String bytes that are not UTF-8 are written as U+FFFD.
//
// Reading accepts missing sections and whole numbers among the floats. A file that is not JSON,
// nests deeper than JsonInput allows, is not an object or has another format version is refused
// whole; otherwise every well-formed entry is read and each bad one (a value of the wrong type or
// range, a key stored in two sections, a section that is not an object, an unknown member) is
// left out, with a reason fit for a log line.
class PrefsCodec {
public:
    static constexpr int kFormatVersion = 1;

    struct DecodeResult {
        std::string error;                 // the whole file was refused, and why; else empty
        std::vector<std::string> dropped;  // each entry left out and why: `ints."Coins" is not an integer`

        [[nodiscard]] bool Whole() const noexcept { return error.empty() && dropped.empty(); }
    };

    PrefsCodec() = delete;

    [[nodiscard]] static std::string Encode(const PrefMap& values);
    // Fills `out` (which should be empty) from a file's text; it stays empty when the file is refused.
    [[nodiscard]] static DecodeResult Decode(std::string_view text, PrefMap& out);
};

}  // namespace hl
