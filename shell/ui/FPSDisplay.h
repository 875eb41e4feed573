#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

// The frame-time overlay: a strip along the top of the screen with the smoothed real frame time in
// milliseconds and the frames per second, drawn in development builds only.
class FPSDisplay : public hl::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kSmoothing = 0.1f;  // weight of the newest frame in the average

    int fpsAnchor = 0;                // 0 upper left ... 8 lower right, within the strip
    hl::Color color = hl::Color::kRed;
    int fontSize = 3;                 // in strip heights

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    // The smoothed real frame time, seconds.
    [[nodiscard]] float SmoothedFrameTime() const noexcept { return deltaTime; }

private:
    float deltaTime = 0.0f;
};
