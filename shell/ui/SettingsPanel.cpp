#include "shell/ui/SettingsPanel.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameData.h"
#include "shell/audio/SoundManager.h"
#include "shell/ui/TermsPage.h"
#include "shell/audio/VibrationOld.h"

void SettingsPanel::Start() { Refresh(); }

void SettingsPanel::Refresh() {
    // NOTE: exactly 1 is on; any other stored number (a hand-edited file) reads as off.
    Vibration.Show(GameData::Vibration() == 1.0f);
    const bool soundOn = GameData::SoundVolume() == 1.0f;
    Music.Show(soundOn);
    if (SoundManager* sound = SoundManager::instance) {
        // Only the volume: music that plays goes on at it, music that does not is not started.
        if (hl::AudioSource* music = sound->_AudioSource) music->SetVolume(soundOn ? kMusicVolumeOn : 0.0f);
    }
    VibrationOld::Cancel();
    VibrationOld::Vibrate(kConfirmBuzzMs);  // silenced by the setting itself when vibration is off
}

void SettingsPanel::VibBtn() {
    GameData::Vibration(GameData::Vibration() == 1.0f ? 0.0f : 1.0f);
    Refresh();
}

void SettingsPanel::SoundBtn() {
    GameData::SoundVolume(GameData::SoundVolume() == 1.0f ? 0.0f : 1.0f);
    Refresh();
}

void SettingsPanel::close() { hl::Ui::SetActive(&GetGameObject(), false); }

void SettingsPanel::RateUsLink() { GameData::IsRated(1); }

void SettingsPanel::PrivacyPolicyLink() { TermsPage::Open(); }

const hl::Operation* SettingsPanel::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&SettingsPanel::VibBtn>("VibBtn"),
        hl::Op<&SettingsPanel::SoundBtn>("SoundBtn"),
        hl::Op<&SettingsPanel::close>("close"),
        hl::Op<&SettingsPanel::RateUsLink>("RateUsLink"),
        hl::Op<&SettingsPanel::PrivacyPolicyLink>("PrivacyPolicyLink"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
