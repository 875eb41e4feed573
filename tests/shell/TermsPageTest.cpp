/*
 * Checks that TermsPage::Url appends the same page name to whichever site SetSite was given.
 */
#include "shell/ui/TermsPage.h"

#include <gtest/gtest.h>

TEST(TermsPageTest, ThePathStaysWhileTheSiteIsASetting) {
    EXPECT_EQ(TermsPage::Url(), "https://highline.example/terms.html");
    // The site is given with its trailing slash, and the result has just one.
    TermsPage::SetSite("https://terms.example.org/");
    EXPECT_EQ(TermsPage::Url(), "https://terms.example.org/terms.html");
    TermsPage::SetSite("");
    EXPECT_EQ(TermsPage::Url(), "https://highline.example/terms.html");
}
