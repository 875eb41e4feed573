#pragma once

namespace hl {
class GameObject;
class Transform;
}  // namespace hl

class AccessibilityScene;

namespace content {

// The accessibility screen of the gameplay scene, over the settings: a toggle for each setting
// and a close button; `settingsCard` gets the button that opens it.
// It takes the settings' place while it is open.
void BuildAccessibilityScreen(hl::Transform* canvasRoot, hl::GameObject* settingsScreen, hl::Transform* settingsCard,
                              AccessibilityScene* scene);

// The caption bar low on the screen, over every screen of the run, and the Captions that fill it.
void BuildCaptions(hl::Transform* canvasRoot);

}  // namespace content
