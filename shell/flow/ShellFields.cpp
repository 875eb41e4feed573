/*
 * Registers one callback per component type, under a text name. Each callback receives a component
 * and a field list, and ties field names to that component's members, in some cases with a pair of
 * numbers. The callbacks capture nothing, so registering needs no live component.
 */
#include "shell/flow/ShellFields.h"

#include "platform/core/Fields.h"
#include "shell/ui/AnimationControll.h"
#include "shell/ui/EnableLater.h"
#include "shell/ui/FPSDisplay.h"
#include "shell/flow/GameController.h"
#include "shell/flow/Movement.h"
#include "shell/flow/SlowMoController.h"
#include "shell/flow/TestScript.h"
#include "shell/ui/UIUpdate.h"

namespace shell {

// The names are plain strings apart from the C++ members: renaming a member leaves its field name
// as it was.
void RegisterFields() {
    using hl::FieldList;
    hl::Fields::Register<GameController>("GameController", [](GameController& c, FieldList& f) {
        f.Add("LevelNo", c.LevelNo, 0.0f, 2.0f);
    });
    hl::Fields::Register<UIUpdate>("UIUpdate", [](UIUpdate& c, FieldList& f) {
        f.Add("Delay", c.Delay, 0.0f, 3.0f);
        // These two are static members, so every UIUpdate shares the same values, unlike Delay.
        f.Add("oldCoins", UIUpdate::oldCoins);
        f.Add("oldScore", UIUpdate::oldScore);
    });
    hl::Fields::Register<AnimationControll>("AnimationControll", [](AnimationControll& c, FieldList& f) {
        f.Add("delay", c.delay, 0.0f, 2.0f);
    });
    hl::Fields::Register<EnableLater>("EnableLater", [](EnableLater& c, FieldList& f) { f.Add("time", c.time, 0.0f, 5.0f); });
    hl::Fields::Register<FPSDisplay>("FPSDisplay", [](FPSDisplay& c, FieldList& f) {
        f.Add("fpsAnchor", c.fpsAnchor, 0.0f, 8.0f);
        f.Add("color", c.color);
        f.Add("fontSize", c.fontSize, 1.0f, 6.0f);
    });
    hl::Fields::Register<SlowMoController>("SlowMoController", [](SlowMoController& c, FieldList& f) {
        // Only the stored number is bound here; the engine's time scale follows once Updatespeed
        // runs.
        f.Add("gameSpeed", c.gameSpeed, 0.0f, 3.0f);
    });
    hl::Fields::Register<TestScript>("TestScript", [](TestScript& c, FieldList& f) {
        f.Add("timer", c.timer);
        // ReadOnly names no field, so its place directly after an Add matters; keep each pair
        // together when reordering.
        f.ReadOnly();
        f.Add("RealTime", c.RealTime);
        f.ReadOnly();
    });
    hl::Fields::Register<Movement>("Movement", [](Movement& c, FieldList& f) { f.Add("movementVector", c.movementVector); });
}

}  // namespace shell
