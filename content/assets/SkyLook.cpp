/*
 * Writes the header's fixed sky and haze values into the static render settings; only ambient
 * light and fog density vary by caller.
 */
#include "content/assets/SkyLook.h"

#include "platform/render/RenderSettings.h"

namespace content::sky {

void Apply(const hl::Color& ambient, float fogDensity) {
    using hl::RenderSettings;
    RenderSettings::SetSkyMode(hl::SkyMode::Gradient);
    RenderSettings::SetSkyColor(kTop);
    RenderSettings::SetSkyHorizonColor(kHorizon);
    RenderSettings::SetAmbientLight(ambient);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(kFogColor);
    // kFogMode is a plain int, so this cast still compiles if hl::FogMode is renumbered; keep the
    // two in step.
    RenderSettings::SetFogMode(static_cast<hl::FogMode>(kFogMode));
    RenderSettings::SetFogDensity(fogDensity);
}

}  // namespace content::sky
