#include "zipline/ZipLineTrigger.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"
#include "zipline/Tutorial_Adapter.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {
constexpr std::string_view kHurdle = "Hurdle";
constexpr std::string_view kBoost = "Boost";
constexpr std::string_view kGlass = "Normal";
constexpr std::string_view kZone = "Tutorial";
}  // namespace

ZiplinePlayer* ZipLineTrigger::Rider() const {
    return GetComponent<ZiplinePlayer>();
}

void ZipLineTrigger::TraceContact(const hl::GameObject& other) {
    hl::Trace::Event("trigger").Str("obj", other.name).Str("tag", other.tag);
}

// --- physics callbacks -------------------------------------------------------------------------------

void ZipLineTrigger::OnTriggerEnter(hl::Collider& other) {
    ContactBegins(other.GetGameObject());
}

void ZipLineTrigger::OnTriggerStay(hl::Collider& other) {
    ContactStays(other.GetGameObject());
}

void ZipLineTrigger::OnTriggerExit(hl::Collider& other) {
    ContactEnds(other.GetGameObject());
}

// --- contacts ----------------------------------------------------------------------------------------

void ZipLineTrigger::ContactBegins(hl::GameObject& other) {
    // Each test on its own, in this order; any other tag is ignored.
    if (other.CompareTag(kHurdle)) {
        TraceContact(other);
        if (ZiplinePlayer* rider = Rider()) rider->Crashed();
    }
    if (other.CompareTag(kBoost)) {
        TraceContact(other);
        onBoost.Emit(other.GetTransform().Position());
        hl::Destroy(&other);
    }
    if (other.CompareTag(kGlass)) {
        TraceContact(other);
        onScored.Emit();
    }
}

void ZipLineTrigger::ContactStays(hl::GameObject& other) {
    if (!other.CompareTag(kZone)) return;
    const ZipLine_miniGame* game = controller;
    if (game == nullptr || !game->IsTutorial) return;
    if (tracedZone_.Get() != &other) {
        tracedZone_ = &other;
        TraceContact(other);
    }
    if (isSlow) {
        Logic(other);
    } else {
        Slow();
    }
}

void ZipLineTrigger::ContactEnds(hl::GameObject& other) {
    if (!other.CompareTag(kZone)) return;
    const ZipLine_miniGame* game = controller;
    if (game == nullptr || !game->IsTutorial) return;
    if (tracedZone_.Get() == &other) tracedZone_.Reset();
    Resume();
}

// --- the tutorial stop -------------------------------------------------------------------------------

void ZipLineTrigger::Slow() {
    // Saved before the routine starts, because the routine overwrites moveSpeed and scales it from
    // this value.
    if (const ZiplinePlayer* rider = Rider()) speed = rider->moveSpeed;
    StopAllCoroutines();
    StartCoroutine(SLowlySlow());
    isSlow = true;
}

hl::Routine ZipLineTrigger::SLowlySlow() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += hl::Time::DeltaTime();
        // Scaled from the saved speed, not the current one, so the fall is linear: from 10, a
        // quarter of a second leaves 7.5.
        if (ZiplinePlayer* rider = Rider()) rider->moveSpeed = (1.0f - t) * speed;
        co_await hl::NextFrame{};
    }
    // The last pass can carry t beyond 1, so the formula need not end on zero; this line makes the
    // stop exact.
    if (ZiplinePlayer* rider = Rider()) rider->moveSpeed = 0.0f;
}

void ZipLineTrigger::Logic(hl::GameObject& zone) {
    const Tutorial_Adapter* adapter = zone.GetComponent<Tutorial_Adapter>();
    if (adapter == nullptr) {
        hl::Debug::LogError("ZipLineTrigger: the tutorial zone '" + zone.name + "' carries no Tutorial_Adapter");
        return;
    }
    const ZiplinePlayer* rider = Rider();
    const ZipLine_miniGame* game = controller;
    if (rider == nullptr || game == nullptr) return;
    const bool left = adapter->indication == Indication_enum::Left;
    const bool leansEnough = left ? rider->smoothTimer < -kLeanNeeded : rider->smoothTimer > kLeanNeeded;
    if (leansEnough) {
        Resume();
        return;
    }
    ShowHint(left ? game->LeftTutorial : game->RightTutorial, true);
}

// NOTE: zones act at every physics step; a hint is shown or hidden (and traced) only when that
// changes something, so a long stop does not flood the trace.
void ZipLineTrigger::ShowHint(hl::GameObject* hint, bool show) {
    if (hint != nullptr && hint->ActiveSelf() != show) hl::Ui::SetActive(hint, show);
}

void ZipLineTrigger::Resume() {
    StopAllCoroutines();
    // NOTE: only a stop in progress has a speed to give back. A zone left without ever stopping
    // the rider (a contact of a single physics step) would otherwise restore the 0 it started with.
    if (ZiplinePlayer* rider = Rider(); rider != nullptr && isSlow) rider->moveSpeed = speed;
    isSlow = false;
    if (const ZipLine_miniGame* game = controller) {
        ShowHint(game->LeftTutorial, false);
        ShowHint(game->RightTutorial, false);
    }
}
