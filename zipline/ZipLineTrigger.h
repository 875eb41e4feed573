#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"
#include "platform/math/Math.h"

namespace hl {
class Collider;
}
class ZiplinePlayer;
class ZipLine_miniGame;

// Turns the rider's trigger contacts into game events, by the other collider's tag:
//   "Hurdle"   enters: the rider crashes (or, boosting, smashes it for score);
//   "Boost"    enters: a boost starts where the pick-up was, and the pick-up is destroyed;
//   "Normal"   enters: a glass pane is smashed for score;
//   "Tutorial" stays and leaves, in the tutorial run only: the zone stops the rider (its speed
//              falls to zero over a second) until the rider leans more than 0.4 to the zone's side.
// It sits on the rider's object beside ZiplinePlayer. Each contact it acts on is traced as
//     {"ev":"trigger","obj":"Glass","tag":"Normal"}
// (a tutorial zone once per contact, when it first acts on it).
class ZipLineTrigger : public hl::Component {
public:
    static constexpr float kLeanNeeded = 0.4f;  // a lean beyond this toward the zone's side lets go

    float speed = 0.0f;   // the rider's moveSpeed saved when a stop begins
    bool isSlow = false;  // a tutorial stop is in progress

    // --- set up by the scene's builder ---
    hl::Ref<ZipLine_miniGame> controller;  // the run: whether it is the tutorial, and its two hints
    hl::Signal<hl::Vec3> onBoost;          // a boost was picked up at this world position
    hl::Signal<> onScored;                 // a glass pane was smashed

    // --- physics callbacks ---
    void OnTriggerEnter(hl::Collider& other) override;
    void OnTriggerStay(hl::Collider& other) override;
    void OnTriggerExit(hl::Collider& other) override;

    // --- the same, by the other collider's object (what the callbacks pass on) ---
    void ContactBegins(hl::GameObject& other);
    void ContactStays(hl::GameObject& other);
    void ContactEnds(hl::GameObject& other);

private:
    // One step of a stop inside a zone: let go on a strong enough lean, else show the zone's hint.
    void Logic(hl::GameObject& zone);
    void Slow();
    void Resume();
    // The rider's base speed falls from `speed` to zero over one second and stays there.
    hl::Routine SLowlySlow();

    static void ShowHint(hl::GameObject* hint, bool show);
    [[nodiscard]] ZiplinePlayer* Rider() const;
    static void TraceContact(const hl::GameObject& other);

    hl::Ref<hl::GameObject> tracedZone_;  // the zone whose contact was traced; cleared when it ends
};
