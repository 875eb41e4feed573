#include "platform/ui/Ui.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace hl {

void Ui::SetActive(GameObject* object, bool active) {
    if (object == nullptr) {
        Debug::LogError(active ? "Ui::SetActive was asked to show a missing object"
                               : "Ui::SetActive was asked to hide a missing object");
        return;
    }
    // Traced before the change, so lines written by the object's own OnEnable/OnDisable follow it.
    Trace::Event(active ? "show" : "hide").Str("obj", object->name);
    object->SetActive(active);
}

}  // namespace hl
