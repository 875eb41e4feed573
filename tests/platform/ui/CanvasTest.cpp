/*
 * Tabulates the canvas scale for several screen sizes against a reference of 1080 by 1920. Fit
 * takes the smaller of the width and height ratios, while Match blends them from width at 0 to
 * height at 1. One canvas is reused for all rows.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiScene.h"

namespace hl {
namespace {


class CanvasTest : public test::UiScene {};

TEST_F(CanvasTest, TheCanvasScaleFitsTheReferenceOrMatchesAnAxis) {
    struct Case {
        Canvas::ScaleMode mode;
        float match;
        int width, height;
        float scale;
    } const cases[] = {
        {Canvas::ScaleMode::Fit, 0, 1080, 1920, 1.0f},
        {Canvas::ScaleMode::Fit, 0, 540, 960, 0.5f},
        {Canvas::ScaleMode::Fit, 0, 1920, 1080, 0.5625f},  // landscape: the height limits
        {Canvas::ScaleMode::Fit, 0, 1440, 1920, 1.0f},     // wider than portrait: the height limits
        {Canvas::ScaleMode::Match, 1, 1920, 1080, 0.5625f},
        {Canvas::ScaleMode::Match, 0, 1920, 1080, 1920.0f / 1080.0f},
        {Canvas::ScaleMode::Match, 0.5f, 2160, 1920, 1.41421356f},  // sqrt(2 * 1)
        {Canvas::ScaleMode::Match, 7.0f, 1920, 1080, 0.5625f},     // clamped to 1
    };
    Canvas* canvas = MakeCanvas("Canvas")->GetComponent<Canvas>();
    // At 1440 x 1920 the ratios are 1.333 and 1, so Fit gives 1. The blend multiplies powers of
    // the ratios: at match 0.5, 2160 x 1920 gives sqrt(2) = 1.414, not the average 1.5.
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        canvas->match = c.match;
        Screen::SetSize(c.width, c.height);
        // No tick runs after the changes, so the factor has to follow the current mode, match and
        // screen size.
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
    }
}

}  // namespace
}  // namespace hl
