#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace hl {
class Graphic;
}

// A hint of the run's screen (a lean arrow, the drag hint) that can be drawn in high contrast:
// with the setting on, each time the hint shows, its backing (the graphic on its own object) turns
// near-black and opaque and everything drawn on it (arrows, hands, words) bright yellow; with the
// setting off it shows in its own colours.
class HintStyle : public hl::Component {
public:
    static constexpr hl::Color kBacking{0.0f, 0.0f, 0.0f, 0.92f};
    static constexpr hl::Color kMark{1.0f, 0.88f, 0.08f, 1.0f};

    void Awake() override;
    void OnEnable() override;

    // Puts the stored setting in force now.
    void Apply();

private:
    struct Part {
        hl::Ref<hl::Graphic> graphic;
        hl::Color own;
    };
    std::vector<Part> parts_;  // [0] is the backing when the hint's own object draws
    bool backing_ = false;
};
