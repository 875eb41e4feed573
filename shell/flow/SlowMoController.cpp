/*
 * Sets the engine's time scale from fixed presets. Each preset goes through Choose, which also
 * remembers the scale in gameSpeed so that Updatespeed can apply it again.
 */
#include "shell/flow/SlowMoController.h"

#include "platform/core/Time.h"

void SlowMoController::Choose(float scale) {
    gameSpeed = scale;
    hl::Time::SetTimeScale(scale);
}

void SlowMoController::IncreaseGameSpeed() { Choose(3.0f); }
void SlowMoController::NormalSpeed() { Choose(1.0f); }
void SlowMoController::Slow() { Choose(0.05f); }
void SlowMoController::PauseGame() { Choose(0.0f); }
// Uses gameSpeed as it stands, including a value written to it directly; before any preset that is
// 3.
void SlowMoController::Updatespeed() { hl::Time::SetTimeScale(gameSpeed); }

const hl::Operation* SlowMoController::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&SlowMoController::IncreaseGameSpeed>("IncreaseGameSpeed"),
        hl::Op<&SlowMoController::NormalSpeed>("NormalSpeed"),
        hl::Op<&SlowMoController::Slow>("Slow"),
        hl::Op<&SlowMoController::PauseGame>("PauseGame"),
        hl::Op<&SlowMoController::Updatespeed>("Updatespeed"),
    };
    // Names not in the table are left to the base class.
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
