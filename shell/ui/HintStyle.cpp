/*
 * Awake records the graphics under the hint with their colours at that moment, and Apply repaints
 * from that record, so turning contrast off brings the recorded colours back.
 */
#include "shell/ui/HintStyle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "shell/flow/Accessibility.h"

void HintStyle::Awake() {
    std::vector<hl::Graphic*> graphics;
    GetGameObject().GetComponentsInChildren(graphics, true);
    parts_.clear();
    parts_.reserve(graphics.size());
    backing_ = false;
    for (hl::Graphic* graphic : graphics) {
        // Tested before the push, so it holds only if the hint's own graphic lands at index 0, the
        // index Apply checks.
        if (&graphic->GetGameObject() == &GetGameObject()) backing_ = parts_.empty();
        parts_.push_back({graphic, graphic->color});
    }
}

void HintStyle::OnEnable() { Apply(); }

void HintStyle::Apply() {
    const bool contrast = Accessibility::HighContrastHints();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        hl::Graphic* graphic = parts_[i].graphic;
        if (graphic == nullptr) continue;
        if (!contrast) {
            graphic->color = parts_[i].own;
        } else {
            graphic->color = i == 0 && backing_ ? kBacking : kMark;
        }
    }
}
