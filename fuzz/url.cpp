// The address check: whatever it accepts is an absolute http or https address of bounded length
// with no byte a shell, a terminal or a browser's address bar could take for something else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/Url.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    std::string why;
    const bool acceptable = hl::Url::IsAcceptable(url, &why);
    if (acceptable != why.empty()) std::abort();
    // Open agrees with the check (no opener is set, so an accepted address is only traced).
    if (hl::Url::Open(url) != acceptable) std::abort();
    if (!acceptable) return 0;
    if (url.size() > hl::Url::kMaxLength) std::abort();
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) std::abort();
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '\\' || c == '"' || c == '<' || c == '>' || c == '`') std::abort();
    }
    const std::size_t authority = url.find("//") + 2;
    const std::string_view host = url.substr(authority, url.find_first_of("/?#", authority) - authority);
    if (host.empty() || host.find('@') != std::string_view::npos) std::abort();
    return 0;
}
