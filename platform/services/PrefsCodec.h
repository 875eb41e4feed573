#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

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
// Reading accepts missing sections and whole numbers among the floats; anything else of the wrong
// shape refuses the whole file, with a reason fit for a log line.
class PrefsCodec {
public:
    static constexpr int kFormatVersion = 1;

    PrefsCodec() = delete;

    [[nodiscard]] static std::string Encode(const PrefMap& values);
    // Fills `out` (which should be empty) from a file's text. Returns "" when the file is good;
    // otherwise why it is not a preference file, and `out` is left empty.
    [[nodiscard]] static std::string Decode(std::string_view text, PrefMap& out);
};

}  // namespace hl
