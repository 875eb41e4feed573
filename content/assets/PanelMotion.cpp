/*
 * Builds the animator controller behind the menus' close and press motions and attaches it to
 * objects. The controller is made on first use and then shared, while AddPanelMotion gives each
 * object its own Animator and AnimationControll. State names come from AnimationControll, so both
 * sides use the same spelling.
 */
#include "content/assets/PanelMotion.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"

namespace content::ui {

namespace {

std::shared_ptr<const hl::AnimatorController> BuildController() {
    // The clips scale the animator's own object (path ""); depth stays 1 as the UI is flat.
    auto close = std::make_shared<hl::AnimationClip>("PanelClose", kCloseSeconds, false);
    close->Scale("", {{0.0f, {1.0f, 1.0f, 1.0f}}, {kCloseSeconds, {kCloseScale, kCloseScale, 1.0f}}});
    auto press = std::make_shared<hl::AnimationClip>("ButtonPress", kPressSeconds, false);
    // Overshoots by 30 percent of the squash depth: 1 + (1 - 0.86) * 0.3 = 1.042, reached at 0.175
    // s after the low point at 0.0875 s.
    const float overshoot = 1.0f + (1.0f - kPressScale) * 0.3f;
    press->Scale("", {{0.0f, {1.0f, 1.0f, 1.0f}},
                      {kPressSeconds * 0.35f, {kPressScale, kPressScale, 1.0f}},
                      {kPressSeconds * 0.7f, {overshoot, overshoot, 1.0f}},
                      {kPressSeconds, {1.0f, 1.0f, 1.0f}}});

    auto controller = std::make_shared<hl::AnimatorController>("PanelMotion");
    hl::AnimatorLayer& base = controller->AddLayer("Base");
    // Idle has no clip: the object keeps the scale it was built with (its rest pose).
    base.AddState("Idle");
    // No transition leaves this state, so the panel is not sent back to Idle when the clip ends.
    base.AddState(std::string(AnimationControll::StateName(AnimationControll::animTypes::Close)), close);
    hl::AnimatorState& pressed =
        base.AddState(std::string(AnimationControll::StateName(AnimationControll::animTypes::Pressed)), press);
    // Leaves at the clip's end with no blend. The last key is scale 1, so the cut does not show on
    // an object built at scale 1.
    pressed.AddTransition("Idle").ExitTime(1.0f).Duration(0.0f);
    return controller;
}

}  // namespace

std::shared_ptr<const hl::AnimatorController> PanelMotionController() {
    // A function-local static: the first call builds the controller and later calls return the
    // same one.
    static const std::shared_ptr<const hl::AnimatorController> controller = BuildController();
    return controller;
}

AnimationControll* AddPanelMotion(hl::GameObject* object, AnimationControll::animTypes anim) {
    object->AddComponent<hl::Animator>()->SetController(PanelMotionController());
    auto* control = object->AddComponent<AnimationControll>();
    control->Anim = anim;
    return control;
}

}  // namespace content::ui
