/*
 * Maps a depth to a blur amount that grows linearly away from the focus distance and stops at 1.
 */
#include "platform/render/DepthOfField.h"

#include <cmath>

namespace hl {

float DepthOfField::BlurAt(float depth) const noexcept {
    // Written as a negated test so that a NaN range also skips the division.
    if (!(focusRange > 0.0f)) return depth == focusDistance ? 0.0f : 1.0f;
    const float amount = std::fabs(depth - focusDistance) / focusRange;
    return amount < 1.0f ? amount : 1.0f;
}

}  // namespace hl
