#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace hl {

// A line (or lines, split at '\n') of text placed in the object's rectangle by its alignment.
// Texts let the pointer through by default, so a label over a button or the play area never eats
// a press; set raycastTarget to make one catch it.
class Text final : public Graphic {
public:
    static constexpr int kDefaultFontSize = 40;

    std::string text;
    int fontSize = kDefaultFontSize;  // canvas units (scaled with the canvas and the object's scale)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    Text() noexcept { raycastTarget = false; }
};

}  // namespace hl
