#pragma once

#include <string_view>

#include "platform/core/Engine.h"

// The splash scene: asks once for the terms, reads the start-up scenario and, 5 s after the terms
// are accepted, routes to the mode menu or straight into a level.
class Splash : public hl::Component {
public:
    static constexpr float kRoutingDelay = 5.0f;  // seconds

    hl::Ref<hl::GameObject> PP;       // the terms consent panel
    hl::Ref<hl::GameObject> Loading;  // shown while the routing delay runs

    void Start() override;

    // --- buttons ---
    void Accept();
    // Opens the terms page in the system browser.
    void PrivacyPolicy();

    // The routing step, 5 s after the terms are known to be accepted.
    void Delay();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // Reads the scenario; then either waits for the terms or starts the routing delay.
    void Begin();
};
