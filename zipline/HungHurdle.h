#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DynamicRope;
class ZipLine_miniGame;

// A hurdle hanging from a zip line at a fixed fraction of it. At set-up it is turned to face one
// way or the other at random; while the rider is on its line it follows the line's sag and sway and
// swings with the rider's lean as the rider draws near (from a third of the line before it). A boost
// pick-up swings twice as far. Hitting, smashing and picking up are the rider's trigger handler's.
class HungHurdle : public hl::Component {
public:
    static constexpr float kSwingDegrees = 40.0f;  // at full lean (twice that for a boost pick-up)
    static constexpr float kApproach = 3.0f;       // the swing builds over 1/3 of the line before it
    static constexpr float kSwingRate = 5.0f;      // share of the gap to the target rotation per second
    static constexpr float kTurnedYaw = 180.0f;

    hl::Ref<DynamicRope> LinkedRope;        // the line it hangs from; set by the spawner
    float at = 0.0f;                        // its fraction along that line; set by the spawner
    hl::Ref<ZipLine_miniGame> controller;   // the run (its rider); handed in with HandRun
    int Dir = 1;                            // swing direction and scale: +-1, +-2 for a boost pick-up
    bool IsBoost = false;                   // scene: the template is a boost pick-up
    bool canSwitch = true;                  // scene: the hurdle may be turned by 180 degrees at set-up
    float angle = 0.0f;                     // the lean-driven swing input, -1 .. 1

    // Turns the hurdle at random (when it may be turned).
    void Setup();
    // Hands the run to this hurdle and to every smashable part of it (by the spawner or the scene).
    void HandRun(ZipLine_miniGame* run);

    // --- lifecycle ---
    void Start() override;
    // The swing, only while the rider rides this hurdle's line.
    void Update() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
