/*
 * A static reference guards the start-up: a second Awake finds it set and returns before
 * initialising again.
 */
#include "shell/flow/Initilization.h"

#include "platform/services/Analytics.h"

void Initilization::Awake() {
    if (singleTone) {
        hl::Destroy(&GetGameObject());
        return;
    }
    singleTone = this;
    hl::Analytics::Initialize();
    hl::DontDestroyOnLoad(&GetGameObject());
}
