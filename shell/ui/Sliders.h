#pragma once

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/render/DepthOfField.h"

// Drives the main camera's depth-of-field focus from a slider.
class Sliders : public hl::Component {
public:
    void Start() override;
    // The slider moved to `a`: the focus distance, scene units.
    void Focus(float a);

    // The effect found on the first frame, or nullptr.
    [[nodiscard]] hl::DepthOfField* Effect() const noexcept { return effect_; }

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    hl::Ref<hl::DepthOfField> effect_;
};
