/*
 * Sets up an engine in two stages by handing it to the systems' own Install functions.
 */
#include "app/run/BaseSystems.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/PreferenceFlush.h"
#include "platform/ui/ScreenFader.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"

namespace app {

void InstallBaseSystems(hl::Engine& engine) {
    hl::Input::Install(engine);
    hl::RenderSettings::Reset();
    hl::PreferenceFlush::Install(engine);
}

void InstallGameSystems(hl::Engine& engine) {
    // The systems' order in the frame follows these calls, so moving a line changes what has
    // already run when a later system works.
    hl::Audio::Install(engine);
    hl::Physics::Install(engine);
    hl::AnimationSystem::Install(engine);
    hl::UiSystem::Install(engine);
    hl::UiFocus::Install(engine);
    hl::ScreenFader::Install(engine);
}

}  // namespace app
