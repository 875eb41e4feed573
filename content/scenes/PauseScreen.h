#pragma once

namespace hl {
class GameObject;
class Transform;
}  // namespace hl

class RunPause;

namespace content {

// The pause of the gameplay scene: a pause button in the corner of the run's screen, the pause
// panel (Resume, Restart, Home) over everything, the RunPause that drives them, and the frame cap
// of the scene's menus and pause. Build it after
// the run's screen is complete, so that its button is drawn over the touch field.
RunPause* BuildPause(hl::GameObject* gamePlayScreen, hl::Transform* canvasRoot);

}  // namespace content
