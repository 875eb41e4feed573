/*
 * Keeps the stored fill within 0..1, so FillAmount needs no check.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Math.h"

namespace hl {

void Image::SetFillAmount(float amount) noexcept { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace hl
