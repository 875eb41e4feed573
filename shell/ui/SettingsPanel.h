#pragma once

#include <string_view>

#include "platform/core/Engine.h"
#include "shell/ui/BttonsOnOff.h"

// The settings screen: the sound and vibration toggles with their on and off images, a rate
// button, the terms link and a close button. The settings themselves live in GameData.
class SettingsPanel : public hl::Component {
public:
    static constexpr float kMusicVolumeOn = 0.5f;
    static constexpr long long kConfirmBuzzMs = 50;

    BttonsOnOff Vibration;  // the vibration toggle
    BttonsOnOff Music;      // the sound toggle

    void Start() override;

    // --- buttons ---
    void VibBtn();
    void SoundBtn();
    // Hides the panel; showing the main menu again is the game controller's SettingsBtn(false).
    void close();
    void RateUsLink();
    void PrivacyPolicyLink();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // Images from the stored settings, the music's volume, and the confirmation buzz.
    void Refresh();
};
