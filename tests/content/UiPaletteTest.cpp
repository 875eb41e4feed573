// The menus' palette: the contrast formula, and white text on every fill it is drawn on.
#include <gtest/gtest.h>

#include "content/assets/UiKit.h"
#include "tests/content/UiContrast.h"

namespace {

using uicontrast::Contrast;
using uicontrast::kMinContrast;

TEST(UiPaletteTest, TheContrastFormulaMatchesKnownPairs) {
    EXPECT_NEAR(Contrast(hl::Color::kWhite, hl::Color::kBlack), 21.0, 1e-6);
    EXPECT_NEAR(Contrast(hl::Color::kWhite, hl::Color::kWhite), 1.0, 1e-6);
    // The old orange under white text failed; mid grey sits just under the line.
    EXPECT_LT(Contrast(hl::Color::kWhite, hl::Color{0.98f, 0.62f, 0.18f, 1.0f}), 2.5);
    EXPECT_LT(Contrast(hl::Color::kWhite, hl::Color{0.47f, 0.47f, 0.47f, 1.0f}), 4.5);
}

TEST(UiPaletteTest, EveryFillThatCarriesWhiteTextReachesTheContrastLine) {
    using namespace content::ui;
    for (const hl::Color& fill : {kBackdrop, kPanel, kPanelInset, kButton, kQuietButton, kGoodButton, kOutlineColor}) {
        EXPECT_GE(Contrast(kTextColor, fill), kMinContrast) << fill.r << " " << fill.g << " " << fill.b;
    }
}

}  // namespace
