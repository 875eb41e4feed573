#include "content/scenes/SplashScene.h"

#include "content/assets/Sounds.h"
#include "content/assets/UiKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/flow/AccessibilityScene.h"
#include "shell/flow/FrameCap.h"
#include "shell/flow/Initilization.h"
#include "shell/audio/SoundManager.h"
#include "shell/ui/Splash.h"

namespace content {

namespace {

// The program's one sound manager: the music source (which also carries the one-shots) and the
// looping effect's source, on child objects so the audio trace names them apart.
void BuildSoundManager() {
    hl::GameObject* object = hl::GameObject::Create("SoundManager");
    auto* manager = object->AddComponent<SoundManager>();
    hl::GameObject* music = hl::GameObject::Create("Music", &object->GetTransform());
    hl::GameObject* loop = hl::GameObject::Create("LoopEffect", &object->GetTransform());
    manager->_AudioSource = music->AddComponent<hl::AudioSource>();
    manager->_LoopAudioSource = loop->AddComponent<hl::AudioSource>();
    manager->_LoopAudioSource->SetLoop(true);
    manager->AudioClips = MakeSoundTable();
}

}  // namespace

void BuildSplashScene() {
    hl::GameObject::Create("Initilization")->AddComponent<Initilization>();
    BuildSoundManager();

    auto* splash = hl::GameObject::Create("Splash")->AddComponent<Splash>();
    hl::GameObject::Create("FrameCap")->AddComponent<FrameCap>();  // a menu all along
    hl::GameObject::Create("Accessibility")->AddComponent<AccessibilityScene>();

    hl::GameObject* canvas = ui::MakeCanvas("SplashCanvas");
    hl::Transform* root = &canvas->GetTransform();
    ui::MakeScreen("Backdrop", root, ui::kBackdrop);
    ui::MakeLabel("Title", root, {0.5f, 0.8f}, {0.0f, 0.0f}, {900.0f, 200.0f}, "HIGHLINE", 140, true, true);

    // The terms consent panel.
    hl::GameObject* pp = ui::MakePanel("PP", root, {0.5f, 0.45f}, {0.0f, 0.0f}, {920.0f, 900.0f});
    hl::Transform* ppRoot = &pp->GetTransform();
    ui::MakeLabel("TermsText", ppRoot, {0.5f, 0.75f}, {0.0f, 0.0f}, {820.0f, 400.0f},
                  "Welcome!\nPlease read and accept our\nterms of use to play.", 52);
    // Terms and accept stand well apart, so a thumb aiming at one never lands on the other.
    hl::Button* terms = ui::MakeButton("PrivacyPolicyButton", ppRoot, {0.5f, 0.40f}, {0.0f, 0.0f},
                                       "Terms of use", ui::kQuietButton, ui::kButtonSize, "Page");
    terms->onClick.Bind(splash, "PrivacyPolicy");
    hl::Button* accept = ui::MakeButton("AcceptButton", ppRoot, {0.5f, 0.15f}, {0.0f, 0.0f}, "Accept", ui::kButton,
                                        ui::kButtonSize, "Check");
    accept->onClick.Bind(splash, "Accept");

    // The loading view while the routing delay runs.
    hl::GameObject* loading = ui::MakePanel("Loading", root, {0.5f, 0.3f}, {0.0f, 0.0f}, {700.0f, 180.0f});
    ui::MakeLabel("LoadingText", &loading->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 180.0f},
                  "Loading...", 64);

    splash->PP = pp;
    splash->Loading = loading;
}

}  // namespace content
