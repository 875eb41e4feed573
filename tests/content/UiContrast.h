#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Color.h"

namespace uicontrast {

constexpr double kMinContrast = 4.5;

// Relative luminance of an sRGB colour (channels linearised) and the contrast ratio of two colours.
inline double Channel(float c) {
    const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double Luminance(const hl::Color& c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
inline double Contrast(const hl::Color& a, const hl::Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace uicontrast
