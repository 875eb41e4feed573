#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace hl {

// A sprite (or a plain colour, with no sprite) stretched over the object's rectangle. A filled
// image shows only the part given by its fill amount:
//   Horizontal: from the left edge,  Vertical: from the bottom edge,
//   Radial:     a clockwise sweep starting at twelve o'clock around the centre.
class Image final : public Graphic {
public:
    enum class Type : std::uint8_t { Simple, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial };

    std::string sprite;  // sprite name the renderer looks up; empty draws the colour alone
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    // 0..1, only read when type is Filled. Out-of-range values are clamped and NaN counts as 0.
    [[nodiscard]] float FillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float amount) noexcept;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace hl
