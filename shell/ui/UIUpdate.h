#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

// A number on screen, coins or score, that counts from the value it last showed to the stored value
// along the game controller's CurveForScore after a pause; the score one pops in size as it counts.
class UIUpdate : public hl::Component {
public:
    enum class textEnum : std::uint8_t { coins = 0, Score = 1 };

    textEnum TextType = textEnum::coins;
    hl::Ref<hl::Text> Text;  // shows the number
    float Delay = 0.0f;      // seconds of pause before each count

    // Last shown values, shared by every counter of the type, for the whole run of the program.
    static inline int oldCoins = 0;
    static inline int oldScore = 0;

    void OnEnable() override;
    void Update() override;

private:
    void Show(int value);
    void SetScale(float scale);

    float d = 0.0f;  // remaining pause, seconds
    float t = 0.0f;  // progress of the running count, 0..1 over one second of game time
};
