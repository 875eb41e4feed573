#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class WalkingPlayer;

// The walker's footfalls, called by name from its walking clips: a step sound, a short buzz and the
// walker's stop test, so a walker leaning past the stop angle halts at its next step.
class FootStep : public hl::Component {
public:
    static constexpr float kStepVolume = 0.2f;
    static constexpr int kLeftBuzzMin = 30;  // milliseconds, whole, max excluded
    static constexpr int kRightBuzzMin = 20;
    static constexpr int kBuzzMaxExcluded = 80;

    hl::Ref<WalkingPlayer> player;  // the walker on the same object

    void Start() override;
    void LeftFoot();
    void RightFoot();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
