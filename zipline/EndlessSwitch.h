#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {
class Text;
}
class ZipLine_miniGame;

// The endless variant of the zipline. Players who have finished the course once find an Endless
// button beside Play on the zipline's menu (reached by keys and a controller like any button),
// with the farthest an endless run has gone under it; it starts a run on endless lines (recycled
// forever). In a development build the E key on the menu switches the variant for Play too, and a
// label on the menu says which one Play will start.
class EndlessSwitch : public hl::Component {
public:
    hl::Ref<ZipLine_miniGame> controller;  // scene
    hl::Ref<hl::GameObject> label;         // scene: shown while the endless variant is chosen
    hl::Ref<hl::GameObject> menu;          // scene: the Endless button and its lines, offered once the course is done
    hl::Ref<hl::Text> best;                // scene: the endless record's line

    void OnEnable() override;
    void Update() override;
    // The Endless button: a run on endless lines.
    void PlayEndless();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void ShowLabel() const;
    void ShowMenu() const;
};
