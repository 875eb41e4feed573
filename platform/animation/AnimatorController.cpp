/*
 * Builds the description of an animator's state machines and checks its wiring. The builder
 * functions append to the controller, layer, state or transition they are called on and return a
 * reference, so that calls chain. Names are stored as given and looked up only later, so a
 * transition may name a state or parameter that is added after it. Validate makes up for this once
 * everything is in place: it resolves the names through the same index lookups that serve other
 * callers and returns the faults as text.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <string>

#include "platform/animation/AnimationClip.h"

namespace hl {

// --- transitions and states ------------------------------------------------------------------------

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode, float threshold) {
    // Conditions add up: a second call appends another one and does not replace the first. Equals
    // and NotEqual hand their int over as a float, which holds whole numbers exactly only up to
    // 16777216 in size.
    conditions.push_back(AnimatorCondition{std::move(parameter), mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorState::AddTransition(std::string destination) {
    return transitions.emplace_back(std::move(destination));
}

// --- layers ----------------------------------------------------------------------------------------

AnimatorState& AnimatorLayer::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float speed) {
    // The deque keeps this reference valid while more states are appended, so a caller can hold
    // one state and wire it after adding others.
    return states.emplace_back(std::move(stateName), std::move(clip), speed);
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination) {
    return anyStateTransitions.emplace_back(std::move(destination));
}

AnimatorLayer& AnimatorLayer::SetDefaultState(std::string stateName) {
    defaultState = std::move(stateName);
    return *this;
}

AnimatorLayer& AnimatorLayer::SetMask(std::shared_ptr<const AvatarMask> avatarMask) {
    mask = std::move(avatarMask);
    return *this;
}

AnimatorLayer& AnimatorLayer::SetIKPass(bool enabled) {
    ikPass = enabled;
    return *this;
}

// Linear search, so the index is the state's place in the order of adding. With duplicate names
// the first one wins.
int AnimatorLayer::StateIndex(std::string_view stateName) const noexcept {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Returns -1 both for a layer without states and for a default name that matches no state. With
// the states "Idle" and "RopeWalk", an empty default gives 0 and "RopeWalk" gives 1.
int AnimatorLayer::DefaultStateIndex() const noexcept {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return StateIndex(defaultState);
}

// --- controller ------------------------------------------------------------------------------------

AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    // Accepts a name that is already taken; ParameterIndex would then find only the earlier entry,
    // and Validate reports the pair.
    parameters_.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    // Only name and type are given here; the other members keep their initialisers, so just the
    // default that belongs to the type is set afterwards.
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(AnimatorParameter{std::move(name), AnimatorParameterType::Trigger});
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

// Layers sit in a deque too, so the returned reference survives later AddLayer calls.
AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
    return layers_.emplace_back(std::move(name), weight);
}

int AnimatorController::ParameterIndex(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::LayerIndex(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const char* ParameterTypeName(AnimatorParameterType type) noexcept {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace {

// Decides which tests a parameter type allows. A trigger can only be tested for being set, and a
// float only with Greater or Less; an int takes all four numeric modes.
bool Suits(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case ConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case ConditionMode::IfNot: return type == AnimatorParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}

const char* ModeName(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If: return "If";
        case ConditionMode::IfNot: return "IfNot";
        case ConditionMode::Greater: return "Greater";
        case ConditionMode::Less: return "Less";
        case ConditionMode::Equals: return "Equals";
        case ConditionMode::NotEqual: return "NotEqual";
    }
    return "?";
}

}  // namespace

// Goes on after a fault, so one call gathers everything it can find.
std::string AnimatorController::Validate() const {
    std::string faults;
    auto fault = [&](const std::string& text) {
        faults += text;
        faults += '\n';
    };
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        // Compares each entry with the earlier ones only, so a pair is reported once; a name used
        // three times gives 1 + 2 = 3 lines.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters_[i].name == parameters_[j].name) fault("parameter \"" + parameters_[i].name + "\" is declared twice");
        }
    }
    if (layers_.empty()) fault("the controller has no layers");
    for (const AnimatorLayer& layer : layers_) {
        const std::string where = "layer \"" + layer.name + "\"";
        if (layer.states.empty()) fault(where + " has no states");
        // An empty default name is valid, as DefaultStateIndex then takes the first state.
        if (!layer.defaultState.empty() && layer.StateIndex(layer.defaultState) < 0) {
            fault(where + ": the default state \"" + layer.defaultState + "\" does not exist");
        }
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (layer.states[i].name == layer.states[j].name) fault(where + ": state \"" + layer.states[i].name + "\" is declared twice");
            }
        }
        // Shared by both kinds of transition. The destination is looked up in this layer alone, so
        // naming a state of another layer is a fault. The tests are independent, and one
        // transition may yield several lines.
        auto check = [&](const AnimatorTransition& t, const std::string& from) {
            const std::string what = where + ": transition " + from + " -> \"" + t.destination + "\"";
            if (layer.StateIndex(t.destination) < 0) fault(what + " leads to a state that does not exist");
            if (t.conditions.empty() && !t.hasExitTime) fault(what + " has neither conditions nor an exit time");
            for (const AnimatorCondition& c : t.conditions) {
                const int p = ParameterIndex(c.parameter);
                // Must come before the type test, which uses the index as a subscript.
                if (p < 0) {
                    fault(what + " reads the parameter \"" + c.parameter + "\", which does not exist");
                } else if (!Suits(c.mode, parameters_[static_cast<std::size_t>(p)].type)) {
                    fault(what + ": " + ModeName(c.mode) + " does not suit the " +
                          ParameterTypeName(parameters_[static_cast<std::size_t>(p)].type) + " \"" + c.parameter + "\"");
                }
            }
        };
        for (const AnimatorState& s : layer.states) {
            for (const AnimatorTransition& t : s.transitions) check(t, "\"" + s.name + "\"");
        }
        for (const AnimatorTransition& t : layer.anyStateTransitions) check(t, "from any state");
    }
    // Drops the newline after the last fault. The guard is needed because pop_back on an empty
    // string is undefined, and an empty result is what tells the caller that no fault was found.
    if (!faults.empty()) faults.pop_back();
    return faults;
}

}  // namespace hl
