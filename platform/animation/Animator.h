#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace hl {

class AnimationClip;
class AnimationSystem;

// What a layer plays, as the game may ask for it.
struct AnimatorStateInfo {
    const std::string* name = nullptr;  // null when the layer plays nothing
    int stateIndex = -1;
    // Time in passes of the clip: 0.5 is half way through the first pass, 2.25 a quarter into the
    // third. It keeps counting on a clip that does not loop (the pose holds its end).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    [[nodiscard]] bool IsName(std::string_view stateName) const noexcept { return name != nullptr && *name == stateName; }
};

// A layer's cross-fade in progress.
struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;  // progress 0..1; the destination's weight in the layer's pose
    float duration = 0.0f;        // seconds of animator time
};

// Plays an AnimatorController on the bones below its object.
//
// Binding: the first time it evaluates after a controller or avatar is set the animator finds the
// bone of every curve of the controller's clips by path and sizes all its buffers. The first binding
// (and the first after Rebind) builds its Skeleton over its object's hierarchy and takes the bones'
// current local poses as their rest poses. A curve whose bone is missing is skipped with one
// warning. Binding allocates; the frames after it do not.
//
// Each frame, at the animation point (after routines, before LateUpdate) the AnimationSystem
// evaluates every enabled animator, in the order they were enabled:
//   1. each layer advances its state's time by frame time × speed × the state's speed, fires a
//      transition whose conditions hold (one per layer a frame), and blends a running cross-fade.
//      During a cross-fade only any-state transitions may interrupt it (the new fade starts from
//      the blended pose); the destination's own transitions wait until it ends;
//   2. the layers' poses are blended, layer 0 over the rest pose and each further layer over the
//      result below by its weight (on its mask's bones only), and written to the bones;
//   3. for each layer with the IK pass, in layer order: the goals are cleared (weights 0), every
//      active and enabled component of the object hears OnAnimatorIK(layer), and the goals are
//      solved on the limbs of the avatar;
//   4. the events of the clips whose time passed in this frame are sent by name to the object,
//      each once per pass over its time, also when the step jumps over several passes: both states
//      of a cross-fade fire theirs, a layer at weight 0 fires none, and a receiver that disables or
//      destroys the animator ends the frame's events.
// Only bones animated by some clip of the controller are written, and with an IK pass the bones of
// the avatar's limbs (their rest pose where no clip moves them); the others keep what game code
// gives them. Entering a state writes the trace event
//     {"ev":"anim","obj":"Walker","state":"RopeWalk","layer":0}
//
// A disabled animator (or one on an inactive object) is not evaluated and leaves its bones as they
// are. Enabling it again starts over from the default states with the parameters at their
// defaults, as a panel shown again looks as it did first, unless keepStateOnDisable is set.
class Animator final : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // --- set-up (allocates: call while building) ----------------------------------------------
    // A controller with wiring faults is refused with an error naming the object and the faults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] const AnimatorController* Controller() const noexcept { return controller_.get(); }
    void SetAvatar(std::shared_ptr<const Avatar> avatar);
    [[nodiscard]] const Avatar* GetAvatar() const noexcept { return avatar_.get(); }
    // Builds the skeleton again on the next evaluation: after bones were added, renamed or moved
    // elsewhere. The rest poses are taken anew from the bones as they are then.
    void Rebind() noexcept {
        bound_ = false;
        rebuildSkeleton_ = true;
    }
    [[nodiscard]] const Skeleton& GetSkeleton() const noexcept { return skeleton_; }
    bool keepStateOnDisable = false;

    // --- parameters ---------------------------------------------------------------------------
    // By name; a name the controller lacks, or one of another kind, logs a warning once per name and
    // does nothing (getters return false or 0). Triggers stay set until a transition uses them.
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    // Whether the trigger is set (waiting for a transition).
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    // --- playback -----------------------------------------------------------------------------
    // Jumps to the state at once, ending any cross-fade. layer -1: the first layer holding a state
    // of that name. An unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Cross-fades from what the layer shows now into the state over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTimeOffset = 0.0f);
    // Multiplies every state's speed; 0 freezes time, fades and events; negative plays backward.
    void SetSpeed(float speed) noexcept { speed_ = speed; }
    [[nodiscard]] float Speed() const noexcept { return speed_; }
    // Clamped to [0, 1].
    void SetLayerWeight(int layer, float weight) noexcept;
    [[nodiscard]] float GetLayerWeight(int layer) const noexcept;
    [[nodiscard]] int LayerCount() const noexcept;
    [[nodiscard]] int GetLayerIndex(std::string_view layerName) const noexcept;

    // --- what plays ---------------------------------------------------------------------------
    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer) const noexcept;
    // The destination of a running cross-fade; empty info when there is none.
    [[nodiscard]] AnimatorStateInfo GetNextStateInfo(int layer) const noexcept;
    [[nodiscard]] bool IsInTransition(int layer) const noexcept;
    [[nodiscard]] AnimatorTransitionInfo GetTransitionInfo(int layer) const noexcept;

    // --- inverse kinematics: call from OnAnimatorIK(layer) -------------------------------------
    // World-space goals; weights clamped to [0, 1]. Every IK pass starts with all weights at 0.
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position) noexcept;
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation) noexcept;
    void SetIKPositionWeight(AvatarIKGoal goal, float weight) noexcept;
    void SetIKRotationWeight(AvatarIKGoal goal, float weight) noexcept;
    [[nodiscard]] Vec3 GetIKPosition(AvatarIKGoal goal) const noexcept;
    [[nodiscard]] Quat GetIKRotation(AvatarIKGoal goal) const noexcept;
    [[nodiscard]] float GetIKPositionWeight(AvatarIKGoal goal) const noexcept;
    [[nodiscard]] float GetIKRotationWeight(AvatarIKGoal goal) const noexcept;
    // Where the elbow or knee should point, in world space, by a weight.
    void SetIKHintPosition(AvatarIKHint hint, const Vec3& position) noexcept;
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight) noexcept;

    // --- evaluation ---------------------------------------------------------------------------
    // Steps 1 to 4 above by `deltaTime` seconds of game time. The AnimationSystem calls it each frame;
    // tests and tools may call it directly. Does nothing without a controller.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct Impl;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const Avatar> avatar_;
    Skeleton skeleton_;
    bool bound_ = false;
    bool rebuildSkeleton_ = true;
    float speed_ = 1.0f;
    bool resetOnEnable_ = false;  // disabled since it last ran: start over when enabled again
    // Parameters, layers, curve bindings and pose buffers: made by SetController, sized at binding.
    // Shared so that an evaluation keeps its buffers if a callback swaps the controller.
    std::shared_ptr<Impl> impl_;
    void Bind();
    void ResetRuntime() noexcept;
    [[nodiscard]] AnimatorStateInfo Info(int layer, bool next) const noexcept;
};

}  // namespace hl
