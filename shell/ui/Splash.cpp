/*
 * Start and Accept both run Begin, which either shows the consent panel and stops there, or shows
 * the loading view and schedules Delay. Delay alone changes the scene, choosing it by the scenario
 * string. Consent is kept in GameData, so while PP is nonzero the panel is skipped.
 */
#include "shell/ui/Splash.h"

#include "platform/services/Analytics.h"
#include "platform/core/Debug.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameData.h"
#include "shell/ui/TermsPage.h"

namespace {
constexpr const char* kScenarioKey = "Senario";
constexpr const char* kManual = "Manual";
constexpr int kModeMenuScene = 1;
constexpr int kGamePlayScene = 2;

void ReadScenario() {
    GameData::Scenario(hl::Analytics::RemoteConfig(kScenarioKey, kManual));
}
}  // namespace

void Splash::Start() {
    Begin();
}

void Splash::Begin() {
    ReadScenario();
    if (GameData::PP() != 0) {
        hl::Ui::SetActive(PP, false);
        hl::Ui::SetActive(Loading, true);
        Invoke("Delay", kRoutingDelay);
    } else {
        hl::Ui::SetActive(PP, true);
        hl::Ui::SetActive(Loading, false);
    }
}

void Splash::Accept() {
    // Stored before Begin, which tests it; in the other order the panel would stay up.
    GameData::PP(1);
    Begin();
}

void Splash::PrivacyPolicy() {
    TermsPage::Open();
}

void Splash::Delay() {
    // Read again after the wait, so a value that changed in those five seconds decides the route,
    // not the one Begin read.
    ReadScenario();
    const std::string scenario = GameData::Scenario();
    if (scenario == "SlackLine") {
        // This route skips the mode menu, so the level has to be stored here before the gameplay
        // scene loads.
        GameData::LevelId(0);
        hl::SceneManager::LoadScene(kGamePlayScene);
    } else if (scenario == "Zipline") {
        GameData::LevelId(1);
        hl::SceneManager::LoadScene(kGamePlayScene);
    } else {
        // Any value other than the three known ones would leave the player on the loading view for
        // good; it is routed like "Manual" (which the scene objects that depend on it assume too).
        if (scenario != kManual) {
            hl::Debug::LogWarning("Splash: unknown scenario " + hl::Debug::Quote(scenario) + "; showing the mode menu");
        }
        hl::SceneManager::LoadScene(kModeMenuScene);
    }
}

const hl::Operation* Splash::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&Splash::Accept>("Accept"),
        hl::Op<&Splash::PrivacyPolicy>("PrivacyPolicy"),
        hl::Op<&Splash::Delay>("Delay"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
