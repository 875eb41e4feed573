#pragma once

#include <string>
#include <string_view>

// Where the terms page lives: the game's site (a setting) and the page's fixed path there. Opened
// from the splash and from the settings panel through the engine's URL hook.
class TermsPage {
public:
    static constexpr std::string_view kDefaultSite = "https://highline.example";
    static constexpr std::string_view kPath = "/terms.html";
    // The site can be moved without a new build: the environment variable HIGHLINE_SITE_URL, or
    // SetSite, replaces the default. The engine's URL hook still refuses anything but http(s).
    static constexpr const char* kSiteVariable = "HIGHLINE_SITE_URL";

    static void SetSite(std::string site);
    // The site with the page's path: "https://highline.example/terms.html" by default.
    [[nodiscard]] static std::string Url();
    // Opens the page in the system browser.
    static void Open();
};
