#pragma once

#include "platform/math/Color.h"

namespace content {

// The one look of the game's skies: a clear gradient sky over a haze close to the horizon's
// colour, so far things melt into it. Every scene with a sky and every mini-game's fog uses these.
namespace sky {

inline constexpr hl::Color kTop{0.27f, 0.50f, 0.84f, 1.0f};
inline constexpr hl::Color kHorizon{0.80f, 0.87f, 0.94f, 1.0f};
inline constexpr hl::Color kFogColor{0.76f, 0.84f, 0.92f, 1.0f};
inline constexpr int kFogMode = 3;  // exponential squared (the render settings' mode 3)

// Sets the scene's gradient sky, its ambient light and the haze at `fogDensity`.
void Apply(const hl::Color& ambient, float fogDensity);

}  // namespace sky

}  // namespace content
