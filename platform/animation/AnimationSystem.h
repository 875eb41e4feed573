#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace hl {

class Animator;

// The animation point of the frame: evaluates every enabled animator with the frame's time, in the
// order the animators were enabled (see Animator for what one evaluation does). Animators enabled
// during the pass wait for the next frame; one disabled or destroyed during it is skipped.
//
// Installing: AnimationSystem::Install(engine) once after creating an engine (the session does it at
// start, tests after `Engine engine;`).
class AnimationSystem final : public EngineSystem {
public:
    [[nodiscard]] static AnimationSystem& Instance() noexcept;
    static void Install(Engine& engine);
    static void Uninstall(Engine& engine) noexcept;

    // Animators evaluated each frame, in order (nullptr marks one that left during a pass).
    [[nodiscard]] const std::vector<Animator*>& Animators() const noexcept { return animators_; }

    void OnAnimate() override;

private:
    friend class Animator;
    AnimationSystem();
    void Add(Animator& animator);
    void Remove(Animator& animator) noexcept;

    std::vector<Animator*> animators_;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace hl
