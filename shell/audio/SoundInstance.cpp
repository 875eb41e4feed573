#include "shell/audio/SoundInstance.h"

#include "platform/ui/Button.h"
#include "shell/audio/SoundManager.h"

void SoundInstance::Start() {
    hl::Button* button = GetComponent<hl::Button>();
    if (button == nullptr) return;
    // Through a handle: the listener outlives this component if only the component is destroyed.
    button->onClick.AddListener([self = hl::Ref<SoundInstance>(this)] {
        if (SoundInstance* sound = self.Get()) sound->PlaySound();
    });
}

void SoundInstance::OnEnable() {
    if (GetComponent<hl::Button>() == nullptr) PlaySound();
}

void SoundInstance::PlaySound() {
    if (SoundManager* manager = SoundManager::instance) manager->PlaySound(Sound, volume);
}
