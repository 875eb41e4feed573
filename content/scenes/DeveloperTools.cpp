/*
 * Adds debugging components to a scene, either beside the real game or in a test scene of its own.
 * Both entry points use one helper to give the main camera a depth-of-field effect: the game
 * leaves a newly added one off, while the lab sets its focus and turns it on. Both also put a
 * slow-motion controller and the time-scale keys on one object and hand the controller to the
 * keys. Only the in-game set depends on the build type.
 */
#include "content/scenes/DeveloperTools.h"

#include "content/scenes/TimeScaleKeys.h"
#include "content/assets/UiKit.h"
#include "content/scenes/World.h"
#include <string>
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DepthOfField.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Text.h"
#include "shell/ui/ButtonTest.h"
#include "shell/ui/FPSCounter.h"
#include "shell/ui/FPSDisplay.h"
#include "shell/flow/Movement.h"
#include "shell/ui/Sliders.h"
#include "shell/flow/SlowMoController.h"
#include "shell/flow/TestScript.h"

namespace content {

namespace {
constexpr int kUpperRight = 2;            // the overlay's anchor: clear of the level label on the left
constexpr float kLabFocusDistance = 9.0f;  // the lab's cube row starts in focus
constexpr hl::Vec3 kMoverVelocity{0.0f, 0.0f, 1.5f};  // units per second, away from the camera

// The main camera's depth-of-field effect, added (disabled) when it has none.
hl::DepthOfField* EnsureDepthOfField() {
    // The camera is found by its tag, so it must exist before this is called; without one the
    // result is nullptr and no effect is added.
    hl::GameObject* camera = hl::GameObject::FindWithTag("MainCamera");
    if (camera == nullptr) return nullptr;
    // An effect already on the camera is returned as it stands, enabled or not, so repeated calls
    // do not stack a second one.
    if (auto* existing = camera->GetComponent<hl::DepthOfField>()) return existing;
    auto* effect = camera->AddComponent<hl::DepthOfField>();
    effect->SetEnabled(false);
    return effect;
}
}  // namespace

hl::GameObject* BuildDeveloperTools() {
    // Tested before anything else, so a release build gets neither the tools object nor the camera
    // effect.
    if (!hl::Application::IsDevelopmentBuild()) return nullptr;
    EnsureDepthOfField();
    hl::GameObject* tools = hl::GameObject::Create("DeveloperTools");
    auto* overlay = tools->AddComponent<FPSDisplay>();
    overlay->fpsAnchor = kUpperRight;
    overlay->fontSize = 1;  // a strip-high line keeps the corner readable without covering the sky
    auto* slowMo = tools->AddComponent<SlowMoController>();
    tools->AddComponent<TimeScaleKeys>()->presets = slowMo;
    tools->AddComponent<Sliders>();
    tools->AddComponent<LevelEndKeys>();
    return tools;
}

void BuildToolsLab() {
    BuildGameplayWorld();
    // Comes before EnsureDepthOfField, which needs a tagged camera to attach the effect to.
    hl::GameObject* camera = BuildDefaultCamera();
    if (auto* effect = EnsureDepthOfField()) {
        effect->focusDistance = kLabFocusDistance;
        effect->SetEnabled(true);
    }
    (void)camera;

    // A row of posts along the rope line at growing distances, and one cube the mover carries.
    const hl::Vec3 start = world::StartAnchor();
    for (int i = 0; i < 6; ++i) {
        hl::GameObject* post = hl::GameObject::Create("Post" + std::to_string(i));
        // Posts alternate sides, even ones at x -1.2 and odd ones at 1.2, and stand 4 units apart:
        // post 0 is 2 units along the line and post 5 is 22. The spread of depths shows the focus
        // distance at work.
        post->GetTransform().SetPosition(start + hl::Vec3(i % 2 == 0 ? -1.2f : 1.2f, 0.6f, 2.0f + 4.0f * static_cast<float>(i)));
        post->GetTransform().SetLocalScale(hl::Vec3(0.5f, 1.2f, 0.5f));
        post->AddComponent<hl::MeshFilter>()->mesh = hl::Primitives::Cube();
        post->AddComponent<hl::MeshRenderer>()->material.color = hl::Color{0.30f, 0.45f, 0.70f, 1.0f};
    }
    hl::GameObject* cube = hl::GameObject::Create("MovingCube");
    // Starts on the centre line between the two rows of posts, 3 units along. At 1.5 units per
    // second it needs about 12.7 seconds to cover the 19 units to the last post.
    cube->GetTransform().SetPosition(start + hl::Vec3(0.0f, 0.8f, 3.0f));
    cube->AddComponent<hl::MeshFilter>()->mesh = hl::Primitives::Cube();
    cube->AddComponent<hl::MeshRenderer>()->material.color = hl::Color{0.96f, 0.55f, 0.12f, 1.0f};
    cube->AddComponent<Movement>()->movementVector = kMoverVelocity;

    hl::GameObject* tools = hl::GameObject::Create("Tools");
    tools->AddComponent<FPSCounter>()->TextColor = hl::Color::kYellow;
    tools->AddComponent<TestScript>();
    tools->AddComponent<Sliders>();
    auto* slowMo = tools->AddComponent<SlowMoController>();
    tools->AddComponent<TimeScaleKeys>()->presets = slowMo;

    hl::GameObject* canvas = ui::MakeCanvas("ToolsCanvas");
    hl::Text* log = ui::MakeLabel("KeyLog", &canvas->GetTransform(), {0.5f, 0.1f}, {0.0f, 0.0f}, {900.0f, 120.0f},
                                  "Hold Home, Escape or Menu", 52, true, true);
    tools->AddComponent<ButtonTest>()->log = log;
}

}  // namespace content
