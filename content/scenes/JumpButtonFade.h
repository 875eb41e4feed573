#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {
class CanvasGroup;
}
class BalanceWalk_MiniGame;

namespace content {

// Shows the run's jump button only while a jump can be asked for: from the end of the walk onto
// the rope (the controller's GameCanWork) until the run ends or the walker falls. Otherwise it
// fades out, so that it never stands over the walk-on or the walker's fall; a press on it then
// does what the controller says (nothing). The fade is the group's alpha, in real time.
class JumpButtonFade : public hl::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    hl::Ref<BalanceWalk_MiniGame> game;
    hl::Ref<hl::CanvasGroup> group;  // on the button

    void Update() override;
};

}  // namespace content
