#pragma once

#include <array>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace hl {
class Image;
class Text;
}  // namespace hl

// The complete screen's stars: each time it appears it lights as many of its three stars as the
// run earned (RunStars) and writes under them what each one is for, with the run's figures. Traces
//     {"ev":"stars","earned":2,"line":"Crossed · Under 50 s (43.1 s) · No halt (1 halt)"}
class StarRow : public hl::Component {
public:
    std::array<hl::Ref<hl::Image>, 3> stars;  // left to right; the first is lit by any completion
    hl::Ref<hl::Text> line;                   // the rules, under the stars
    hl::Color lit = hl::Color::kWhite;
    hl::Color unlit = hl::Color::kWhite;

    void OnEnable() override;
};
