#pragma once

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/EventList.h"

// A button or panel that plays a named state on its object's animator and, a moment later, runs
// what the scene wired into OnDelayClick: the close button lets its panel shrink away before the
// screen changes, a pressed button squashes before it acts. The animator needs a state named "Close"
// or "Pressed", as Anim says.
class AnimationControll : public hl::Component {
public:
    enum class animTypes { Close = 0, Pressed = 1 };

    animTypes Anim = animTypes::Close;  // the state to play, by its name
    float delay = 0.3f;                 // seconds of game time from the click to OnDelayClick
    hl::EventList OnDelayClick;         // what happens after the animation

    // Listens to the button on its own object, when there is one.
    void Start() override;
    // A hidden panel never fires its delayed event.
    void OnDisable() override;

    // Plays the state and runs OnDelayClick `delay` seconds later; each click schedules its own run.
    void OnClick();
    // Plays the state only.
    void CloseOnly();
    // The delayed step: runs every callback of OnDelayClick.
    void Delay();

    // "Close" or "Pressed".
    [[nodiscard]] static std::string_view StateName(animTypes type) noexcept;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void PlayState();
    bool warnedNoAnimator_ = false;
};
