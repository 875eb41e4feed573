/*
 * Vets an address, traces it and passes it to a replaceable opener function. Open and IsAcceptable
 * share one check, Fault, which tests emptiness, length, characters, scheme and then host and
 * port, stopping at the first failure. An empty text from the checks means accepted; other text is
 * the reason shown in the log or given to the caller. The opener is the only state kept between
 * calls.
 */
#include "platform/services/Url.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {

// Built on the first call, so it can already be used while other static objects are being
// initialised.
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

bool IsAlnum(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsHex(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char Lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// Empty when every byte may stand in an address as it is; otherwise what is wrong.
const char* CharacterFault(std::string_view url) noexcept {
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Plain char may be signed; unsigned keeps a byte such as 0xC3 at 195, so it is reported
        // as non-ASCII and not as a control character.
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7F) return "it holds a control character";
        if (c == ' ') return "it holds a space";
        if (c >= 0x80) return "it holds characters outside ASCII (they must be percent-encoded)";
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) {
            return "it holds a character an address cannot hold unescaped";
        }
        // The length test comes first, so the two digits are read only when they exist: a final
        // "%4" has i + 2 equal to the size and is refused.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
            return "it holds a broken percent escape";
        }
    }
    return "";
}

// Dot-separated labels of letters, digits and inner hyphens; a single trailing dot is allowed.
bool IsHostName(std::string_view host) noexcept {
    if (host.empty()) return false;
    // One dot goes, so "a.org." passes, while "a.org.." still ends in an empty label; a lone "."
    // becomes empty and fails below.
    if (host.back() == '.') host.remove_suffix(1);
    if (host.empty()) return false;
    std::size_t start = 0;
    // The bound includes the size so that the empty label after a remaining final dot is seen: for
    // "a." start reaches 2, the size.
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!IsAlnum(c) && c != '-') return false;
        }
        start = end + 1;
    }
    return true;
}

bool IsPort(std::string_view port) noexcept {
    // At most five digits keep value within 99999, so the sum cannot overflow; leading zeros count
    // towards the five, and "00080" passes as 80.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

const char* AuthorityFault(std::string_view authority) noexcept {
    if (authority.empty()) return "it names no host";
    if (authority.find('@') != std::string_view::npos) return "it carries a user name before the host";
    std::string_view host = authority;
    std::string_view port;
    // Kept apart from port, so that "a.org:" with its empty port is refused while "a.org" is
    // accepted.
    bool hasPort = false;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its IPv6 host has no closing bracket";
        // "[::1]:80" gives inner "::1" and rest ":80"; brackets are handled apart because the
        // address has colons of its own.
        const std::string_view inner = authority.substr(1, close - 1);
        if (inner.find(':') == std::string_view::npos) return "its bracketed host is not an IPv6 address";
        for (char c : inner) {
            if (!IsHex(c) && c != ':' && c != '.') return "its bracketed host is not an IPv6 address";
        }
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return "its host is followed by something other than a port";
            hasPort = true;
            port = rest.substr(1);
        }
    } else {
        // The first colon splits: "::1" without brackets leaves an empty host, and "a.org:1:2"
        // leaves the port "1:2", which fails on its colon.
        if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            hasPort = true;
        }
        if (host.empty()) return "it names no host";
        if (!IsHostName(host)) return "its host is not a valid host name";
    }
    if (hasPort && !IsPort(port)) return "its port is not a number from 1 to 65535";
    return "";
}

std::string_view Fault(std::string_view url) noexcept {
    if (url.empty()) return "it is empty";
    if (url.size() > Url::kMaxLength) return "it is longer than 2048 characters";
    if (const std::string_view fault = CharacterFault(url); !fault.empty()) return fault;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return "only http:// and https:// addresses are opened";
    }
    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    return AuthorityFault(authority);
}

}  // namespace

bool Url::IsAcceptable(std::string_view url, std::string* why) {
    const std::string_view fault = Fault(url);
    if (why != nullptr) *why = fault;
    return fault.empty();
}

bool Url::Open(std::string_view url) {
    if (const std::string_view fault = Fault(url); !fault.empty()) {
        // The address may be long or hostile: only its safe head goes into the log line.
        std::string shown;
        for (char c : url.substr(0, 120)) {
            const auto u = static_cast<unsigned char>(c);
            shown += u < 0x20 || u == 0x7F ? '?' : c;
        }
        if (url.size() > 120) shown += "...";
        Debug::LogWarning("not opening address \"" + shown + "\": " + std::string(fault));
        return false;
    }
    const std::string address(url);
    Trace::Event("url").Str("url", address);
    UrlOpener& opener = Opener();
    if (!opener) return true;
    bool opened = false;
    // An opener that throws counts as one that failed, so callers of Open see false and not its
    // exception.
    try {
        opened = opener(address);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("opening ") + address + " failed: " + e.what());
        return false;
    } catch (...) {
        Debug::LogError("opening " + address + " failed");
        return false;
    }
    if (!opened) Debug::LogWarning("the system could not open " + address);
    return opened;
}

void Url::SetOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

bool Url::HasOpener() noexcept {
    return static_cast<bool>(Opener());
}

}  // namespace hl
