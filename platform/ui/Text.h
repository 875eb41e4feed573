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

    // Larger text (an accessibility setting): every text is drawn this many times its size, as
    // far as its rectangle's width allows. 1 is the size as built.
    static void SetSizeScale(float scale) noexcept { sizeScale_ = scale > 0.0f ? scale : 1.0f; }
    [[nodiscard]] static float SizeScale() noexcept { return sizeScale_; }

private:
    static inline float sizeScale_ = 1.0f;
};

}  // namespace hl
