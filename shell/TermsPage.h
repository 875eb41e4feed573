#pragma once

#include <string_view>

// Where the terms page lives: the game's site and the page's path there. Opened from the splash
// and from the settings panel through the engine's URL hook.
class TermsPage {
public:
    static constexpr std::string_view kSite = "https://highline.example";
    static constexpr std::string_view kPath = "/terms.html";
    static constexpr std::string_view kUrl = "https://highline.example/terms.html";
    static_assert(kUrl.substr(0, kSite.size()) == kSite && kUrl.substr(kSite.size()) == kPath);

    // Opens the page in the system browser.
    static void Open();
};
