/*
 * Builds the page's address from one process-wide site string that SetSite can replace at run
 * time.
 */
#include "shell/ui/TermsPage.h"

#include <cstdlib>

#include "platform/services/Url.h"

namespace {
std::string Normalised(std::string site) {
    while (!site.empty() && site.back() == '/') site.pop_back();  // the path brings its own slash
    // An empty value, or one made only of slashes, ends up as the default site.
    return site.empty() ? std::string(TermsPage::kDefaultSite) : site;
}

std::string& Site() {
    // The environment is read once, on first use.
    static std::string site = [] {
        const char* fromEnvironment = std::getenv(TermsPage::kSiteVariable);
        return Normalised(fromEnvironment != nullptr ? fromEnvironment : "");
    }();
    return site;
}
}  // namespace

void TermsPage::SetSite(std::string site) { Site() = Normalised(std::move(site)); }

std::string TermsPage::Url() { return Site() + std::string(kPath); }

void TermsPage::Open() { hl::Url::Open(Url()); }
