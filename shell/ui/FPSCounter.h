#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/Gui.h"

// A plain frames-per-second label in the top left corner, in every build.
class FPSCounter : public hl::Component {
public:
    static constexpr int kFontSize = 40;
    static constexpr float kLabelSize = 100.0f;  // pixels each way

    hl::GuiStyle guiStyle;
    hl::Color TextColor = hl::Color::kWhite;

    void OnGUI() override;
};
