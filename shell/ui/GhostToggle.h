#pragma once

#include <string_view>

#include "platform/core/Engine.h"

namespace hl {
class Text;
}

// The settings' switch for the daily course's ghost: each press turns it on or off (kept in the
// store), and its text says which it is.
class GhostToggle : public hl::Component {
public:
    hl::Ref<hl::Text> label;  // the button's text; when empty at wake, the first text below this object

    void Awake() override;
    void OnEnable() override;
    // The button's click.
    void Toggle();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void Refresh();
};
