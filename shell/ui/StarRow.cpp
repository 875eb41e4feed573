/*
 * Recomputes the whole row on each enabling: a star is lit when its index is below the earned
 * count, so 2 lights indices 0 and 1.
 */
#include "shell/ui/StarRow.h"

#include "platform/core/Trace.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/flow/GameData.h"
#include "shell/flow/RunStars.h"

void StarRow::OnEnable() {
    const int level = GameData::LevelId();
    const int earned = RunStars::Earned(level);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (hl::Image* star = stars[i]) star->color = static_cast<int>(i) < earned ? lit : unlit;
    }
    std::string rules = RunStars::StarsLine(level);
    // Traced before the move below, which may leave the string empty.
    hl::Trace::Event("stars").Int("earned", earned).Str("line", rules);
    if (hl::Text* text = line) text->text = std::move(rules);
}
