/*
 * Plays an animator state on a click and fires OnDelayClick after a wait. Start connects the
 * object's button to OnClick, which plays the state and schedules Delay, and Delay runs the event.
 * CloseOnly stops after the animation.
 */
#include "shell/ui/AnimationControll.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"

void AnimationControll::Start() {
    if (hl::Button* button = GetComponent<hl::Button>()) {
        // Captures a checked reference instead of a bare pointer, so a click arriving after this
        // component is gone does nothing.
        button->onClick.AddListener([self = hl::Ref<AnimationControll>(this)] {
            if (AnimationControll* me = self) me->OnClick();
        });
    }
}

void AnimationControll::OnDisable() {
    // Takes no name, so it drops every pending run, including those of several quick clicks.
    CancelInvoke();
}

void AnimationControll::OnClick() {
    PlayState();
    // The method is given as a string, which the compiler does not check; rename it together with
    // Delay and its table entry.
    Invoke("Delay", delay);
}

void AnimationControll::CloseOnly() {
    PlayState();
}

void AnimationControll::Delay() {
    OnDelayClick.Invoke();
}

std::string_view AnimationControll::StateName(animTypes type) noexcept {
    return type == animTypes::Pressed ? "Pressed" : "Close";
}

void AnimationControll::PlayState() {
    if (hl::Animator* animator = GetComponent<hl::Animator>()) {
        animator->Play(StateName(Anim));
        return;
    }
    // The click still does its job without the motion; the missing animator is a wiring fault.
    if (!warnedNoAnimator_) {
        // Limits the warning to one per component, however often it is clicked.
        warnedNoAnimator_ = true;
        hl::Debug::LogWarning("AnimationControll on '" + GetGameObject().name + "' has no Animator to play \"" +
                              std::string(StateName(Anim)) + "\"");
    }
}

const hl::Operation* AnimationControll::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&AnimationControll::OnClick>("OnClick"),
        hl::Op<&AnimationControll::CloseOnly>("CloseOnly"),
        hl::Op<&AnimationControll::Delay>("Delay"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
