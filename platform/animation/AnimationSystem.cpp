/*
 * Keeps the list of animators and evaluates them once per animation step, through one shared
 * instance that Install registers with an engine. Evaluating an animator may add or remove others,
 * so during a pass additions go to the end and removals only blank their slot.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

namespace hl {

namespace {
constexpr std::size_t kInitialCapacity = 64;
}  // namespace

AnimationSystem::AnimationSystem() { animators_.reserve(kInitialCapacity); }

AnimationSystem& AnimationSystem::Instance() noexcept {
    static AnimationSystem system;
    return system;
}

void AnimationSystem::Install(Engine& engine) { engine.AddSystem(&Instance()); }

void AnimationSystem::Uninstall(Engine& engine) noexcept { engine.RemoveSystem(&Instance()); }

void AnimationSystem::Add(Animator& animator) {
    // A second entry would evaluate the animator twice a frame.
    if (std::find(animators_.begin(), animators_.end(), &animator) != animators_.end()) return;
    animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) noexcept {
    const auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (walking_) {
        *it = nullptr;  // the pass skips it; the list closes up after the pass
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::OnAnimate() {
    const float deltaTime = Time::DeltaTime();
    walking_ = true;
    // Animators enabled during the pass sit beyond `count` and start with the next frame.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Reads the slot afresh by index, because an Add during Evaluate may reallocate the list
        // and a Remove may have blanked a later entry.
        if (Animator* a = animators_[i]) a->Evaluate(deltaTime);
    }
    walking_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

}  // namespace hl
