#pragma once

#include <string_view>

#include "platform/core/Engine.h"

struct FogThings;

// One task of a level: it starts one mini-game run. Enabling the task's object either schedules
// the start by itself (Auto) or shows the mini-game idle with its fog (not Auto).
class Adapter : public hl::Component {
public:
    float Delay = 0.0f;  // seconds before an automatic start
    bool Auto = true;    // enabling the task starts it after Delay

    // Starts the task: begins a run of the mini-game this task serves.
    virtual void OnSetup() = 0;

    void OnEnable() override;
    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

protected:
    // The mini-game controller this task serves: its scene object and its fog record. Either may
    // be missing (no controller in the scene); then enabling does what it can.
    [[nodiscard]] virtual hl::GameObject* MiniGameObject() const = 0;
    [[nodiscard]] virtual const FogThings* MiniGameFog() const = 0;
};
