#pragma once

#include <memory>

#include "shell/ui/AnimationControll.h"

namespace hl {
class AnimatorController;
class GameObject;
}  // namespace hl

namespace content::ui {

// The motion of the menus' animated panels and buttons, as a scene would hold it: one animator
// controller shared by all of them, idling in a state that moves nothing and offering
//   "Close"   the panel shrinks away over kCloseSeconds and stays small until it is hidden;
//   "Pressed" the button squashes and springs back over kPressSeconds, then idles again.
// Both animate the object's own scale, so they act on whatever the object holds.
inline constexpr float kCloseSeconds = 0.2f;
inline constexpr float kCloseScale = 0.8f;
inline constexpr float kPressSeconds = 0.25f;
inline constexpr float kPressScale = 0.86f;

[[nodiscard]] std::shared_ptr<const hl::AnimatorController> PanelMotionController();

// An Animator with that controller and an AnimationControll playing `anim` on `object`; wire the
// returned component's OnDelayClick (and, for a panel, a button that calls its OnClick).
AnimationControll* AddPanelMotion(hl::GameObject* object, AnimationControll::animTypes anim);

}  // namespace content::ui
