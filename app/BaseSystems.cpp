/*
 * Installs input, resets the render settings and installs the preference flush, in that order, for
 * the engine passed in.
 */
#include "app/BaseSystems.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/PreferenceFlush.h"

namespace app {

void InstallBaseSystems(hl::Engine& engine) {
    hl::Input::Install(engine);
    hl::RenderSettings::Reset();
    hl::PreferenceFlush::Install(engine);
}

}  // namespace app
