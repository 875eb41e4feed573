#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class AnimationClip;
class AvatarMask;

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };
// "float", "int", "bool" or "trigger", for messages.
[[nodiscard]] const char* ParameterTypeName(AnimatorParameterType type) noexcept;

// A named value the game writes and transitions read. A trigger is a bool that a transition
// resets when it fires because of it.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;  // Float
    int defaultInt = 0;         // Int
    bool defaultBool = false;   // Bool
};

enum class ConditionMode : std::uint8_t {
    If,        // bool or trigger is set
    IfNot,     // bool is clear
    Greater,   // float or int > threshold
    Less,      // float or int < threshold
    Equals,    // int == threshold
    NotEqual,  // int != threshold
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// A way from one state (or from any state) to another. It fires in the first animator frame in
// which all its conditions hold and, with an exit time, the source state has played that far. Then
// the destination starts at `offset` and the layer cross-fades into it over `duration` seconds of
// animator time (scaled by the animator's speed); 0 switches at once. Firing resets every trigger
// among its conditions.
//
// Exit time is in the source state's normalised time (1 = one pass of its clip). With an exit time
// below 1 on a looping state the transition may fire only in a step that passes that point of a pass
// (so a walk stops at a footfall); otherwise from the moment the state's time reaches it on. A state
// without a clip counts its time in passes of one second. A transition needs conditions or an exit time.
class AnimatorTransition {
public:
    explicit AnimatorTransition(std::string to) : destination(std::move(to)) {}

    // --- building; each returns the transition ---
    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0.0f);
    AnimatorTransition& If(std::string parameter) { return When(std::move(parameter), ConditionMode::If); }
    AnimatorTransition& IfNot(std::string parameter) { return When(std::move(parameter), ConditionMode::IfNot); }
    AnimatorTransition& Greater(std::string parameter, float threshold) {
        return When(std::move(parameter), ConditionMode::Greater, threshold);
    }
    AnimatorTransition& Less(std::string parameter, float threshold) {
        return When(std::move(parameter), ConditionMode::Less, threshold);
    }
    AnimatorTransition& Equals(std::string parameter, int value) {
        return When(std::move(parameter), ConditionMode::Equals, static_cast<float>(value));
    }
    AnimatorTransition& NotEqual(std::string parameter, int value) {
        return When(std::move(parameter), ConditionMode::NotEqual, static_cast<float>(value));
    }
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& Offset(float normalizedTime) {
        offset = normalizedTime;
        return *this;
    }
    // Any-state transitions only: whether it may fire while its destination already plays.
    AnimatorTransition& ToSelf(bool allowed) {
        canTransitionToSelf = allowed;
        return *this;
    }

    std::string destination;  // a state of the same layer, by name
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalised
    float duration = 0.25f;  // seconds
    float offset = 0.0f;     // normalised start time in the destination
    bool canTransitionToSelf = false;
};

// A state of a layer: a clip played at a speed, and the transitions that leave it (tested in the
// order they were added). Bones of the layer that the state's clip does not move keep the pose of
// the layers below (on layer 0, the rest pose), so a state without a clip leaves them as they are:
// an overlay layer idles in such a state.
class AnimatorState {
public:
    AnimatorState(std::string stateName, std::shared_ptr<const AnimationClip> stateClip, float stateSpeed)
        : name(std::move(stateName)), clip(std::move(stateClip)), speed(stateSpeed) {}

    AnimatorTransition& AddTransition(std::string destination);

    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;  // multiplies the animator's speed; negative plays backward
    // std::deque: references handed out by AddTransition stay valid as more are added.
    std::deque<AnimatorTransition> transitions;
};

// A layer: a state machine whose pose overrides the layers below it by `defaultWeight` (the animator
// may change the weight at run time), only on the bones of `mask` when one is set. Layer 0 overrides
// the bones' rest pose. `ikPass` makes the animator call OnAnimatorIK(layer) for this layer.
class AnimatorLayer {
public:
    AnimatorLayer(std::string layerName, float weight) : name(std::move(layerName)), defaultWeight(weight) {}

    // The first state added is the default state unless SetDefaultState names another.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip = nullptr,
                            float speed = 1.0f);
    // Tested before the current state's own transitions, in the order added, also during a cross-fade.
    AnimatorTransition& AddAnyStateTransition(std::string destination);
    AnimatorLayer& SetDefaultState(std::string stateName);
    AnimatorLayer& SetMask(std::shared_ptr<const AvatarMask> avatarMask);
    AnimatorLayer& SetIKPass(bool enabled);

    // -1 when absent.
    [[nodiscard]] int StateIndex(std::string_view stateName) const noexcept;
    [[nodiscard]] int DefaultStateIndex() const noexcept;

    std::string name;
    float defaultWeight = 1.0f;
    std::shared_ptr<const AvatarMask> mask;  // null: every bone
    bool ikPass = false;
    std::string defaultState;  // empty: the first state
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> anyStateTransitions;
};

// The state machines of a character kind, built in content and shared by its animators as
// std::shared_ptr<const AnimatorController>; it must not change once an animator uses it.
//
//     auto c = std::make_shared<AnimatorController>("Walker");
//     c->AddBool("WalkOnRope").AddTrigger("Jump");
//     AnimatorLayer& base = c->AddLayer("Base").SetIKPass(true);
//     AnimatorState& idle = base.AddState("Idle", idleClip);
//     base.AddState("RopeWalk", ropeWalkClip);
//     idle.AddTransition("RopeWalk").If("WalkOnRope").Duration(0.2f);
//     base.AddAnyStateTransition("Jump").If("Jump").Duration(0.1f);
class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName) : name_(std::move(controllerName)) {}

    // --- parameters; each returns the controller. A name may appear once. ---
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);

    // --- layers; the first is layer 0 ---
    AnimatorLayer& AddLayer(std::string name, float weight = 1.0f);

    // --- reading ---
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const noexcept { return parameters_; }
    [[nodiscard]] int ParameterIndex(std::string_view name) const noexcept;  // -1 when absent
    [[nodiscard]] int LayerCount() const noexcept { return static_cast<int>(layers_.size()); }
    [[nodiscard]] const AnimatorLayer& Layer(int index) const noexcept { return layers_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] AnimatorLayer& Layer(int index) noexcept { return layers_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int LayerIndex(std::string_view name) const noexcept;  // -1 when absent

    // Every wiring fault, one per line (a transition to a missing state or naming a missing
    // parameter, a condition that does not suit its parameter's kind, a transition with neither
    // conditions nor exit time, a layer without states, a duplicate name); empty when sound.
    // An animator refuses a controller with faults, with this text in its message.
    [[nodiscard]] std::string Validate() const;

private:
    AnimatorController& AddParameter(AnimatorParameter parameter);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorLayer> layers_;
};

}  // namespace hl
