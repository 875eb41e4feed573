#pragma once

namespace hl {

class GameObject;

// Game-facing UI helpers.
class Ui {
public:
    // Shows or hides a UI object (one with a UiRect, or anywhere under a Canvas). The game uses this
    // instead of GameObject::SetActive for every UI object, because it also writes the trace line
    // {"ev":"show","obj":NAME} or {"ev":"hide","obj":NAME} that end-to-end tests read: on every call,
    // whether or not the object's state changes. A missing object is logged and ignored.
    static void SetActive(GameObject* object, bool active);
};

}  // namespace hl
