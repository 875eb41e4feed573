#pragma once

#include <string_view>

#include "platform/core/Component.h"

// Hides its own object when told to: the boost bar's animated panel calls Hide once its closing
// motion has played, so the bar leaves the screen when the boost ends.
class ClosedPanel : public hl::Component {
public:
    void Hide();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
