#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class ZipLine_miniGame;

// The endless variant of the zipline, for developers: in a development build the E key on the main
// menu switches the controller between the course with its finish and endless lines (recycled
// forever), and a label on the menu says which one Play will start.
class EndlessSwitch : public hl::Component {
public:
    hl::Ref<ZipLine_miniGame> controller;  // scene
    hl::Ref<hl::GameObject> label;         // scene: shown while the endless variant is chosen

    void OnEnable() override;
    void Update() override;

private:
    void ShowLabel() const;
};
