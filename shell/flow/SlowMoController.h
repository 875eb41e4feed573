#pragma once

#include <string_view>

#include "platform/core/Engine.h"

// Time-scale presets for tuning by eye. The scale is engine-wide and stays until changed again.
class SlowMoController : public hl::Component {
public:
    float gameSpeed = 3.0f;  // the time scale last chosen

    void IncreaseGameSpeed();  // 3
    void NormalSpeed();        // 1
    void Slow();               // 0.05
    void PauseGame();          // 0
    // Applies gameSpeed again (after something else changed the time scale).
    void Updatespeed();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void Choose(float scale);
};
