#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {
class Animator;
}

// The crowd at the finish: it cheers when the walker arrives.
class Audiance : public hl::Component {
public:
    std::vector<hl::Ref<hl::Animator>> AllPlayers;  // the crowd's people, each with the trigger "Win"
    hl::Ref<hl::GameObject> FinishCam;              // a view of the finish, inactive until the win

    // Every person cheers; the finish view comes on.
    void PlayWin();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
