// The preference file's decoder: any text decodes without crashing, and whatever it reads encodes
// to a file that reads back whole to the same values, bit for bit, and encodes to the same text.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/PrefsCodec.h"

namespace {

bool SameValues(const hl::PrefMap& a, const hl::PrefMap& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const auto* f = std::get_if<float>(&ia->second)) {
            if (std::bit_cast<std::uint32_t>(*f) != std::bit_cast<std::uint32_t>(std::get<float>(ib->second))) {
                // Every NaN is written as "nan" and reads back as the one quiet NaN.
                if (!(*f != *f && std::get<float>(ib->second) != std::get<float>(ib->second))) return false;
            }
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hl::PrefMap first;
    const hl::PrefsCodec::DecodeResult decoded = hl::PrefsCodec::Decode(text, first);
    if (!decoded.error.empty()) {
        if (!first.empty()) std::abort();
        return 0;
    }
    const std::string encoded = hl::PrefsCodec::Encode(first);
    hl::PrefMap second;
    if (!hl::PrefsCodec::Decode(encoded, second).Whole()) std::abort();
    if (!SameValues(first, second)) std::abort();
    if (hl::PrefsCodec::Encode(second) != encoded) std::abort();
    return 0;
}
