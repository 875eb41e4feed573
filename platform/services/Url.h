#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace hl {

// Hands an address to the system browser. The front-end's opener does the opening (the desktop's
// asks the desktop environment, with no shell); true when it managed to.
using UrlOpener = std::function<bool(const std::string& url)>;

// Opening web pages from the game. Only absolute http and https addresses pass: the scheme in any
// case, then "//" and a host name, an IPv4 address or a bracketed IPv6 address, an optional port,
// then anything but spaces, control characters, backslashes and other characters a URL cannot hold
// unescaped. Addresses with a user name ("http://user@host") are refused, since they are the usual
// way to disguise a host. Everything else is refused with a log line.
//
// Each accepted address is written to the trace before the opener gets it, whatever the opener:
//     {"frame":300,"t":5,"ev":"url","url":"https://example.org/terms.html"}
// With no opener set (headless runs, tests) that line is the whole effect. Main thread only.
class Url {
public:
    static constexpr std::size_t kMaxLength = 2048;

    Url() = delete;

    // False when the address is refused or the opener failed; both are logged.
    static bool Open(std::string_view url);
    // Whether Open would accept the address; on false `why` (if given) says what is wrong.
    [[nodiscard]] static bool IsAcceptable(std::string_view url, std::string* why = nullptr);

    // An empty opener: nothing is opened (headless).
    static void SetOpener(UrlOpener opener);
    [[nodiscard]] static bool HasOpener() noexcept;
};

}  // namespace hl
