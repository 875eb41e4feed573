#include "shell/flow/FogThings.h"

#include "platform/render/RenderSettings.h"

void FogThings::set() const {
    using hl::RenderSettings;
    RenderSettings::SetFog(Enable);
    RenderSettings::SetFogColor(_Color);
    RenderSettings::SetFogDensity(distance);
    // Mode 0 ("none chosen") is kept as given; the renderer draws no fog for it.
    RenderSettings::SetFogMode(static_cast<hl::FogMode>(Mode));
    RenderSettings::SetFogStartDistance(start);
    RenderSettings::SetFogEndDistance(end);
}
