#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {
class Collider;
class ParticleSystem;
}  // namespace hl
class ZipLine_miniGame;

// The visible side of a smash: a glass pane bursts whenever the rider goes through it, a hurdle only
// while a boost runs. It sits on the tagged collider's object; the score, sound and buzz are the
// rider's trigger handler's. Its meshes hide and a burst of pieces flies; the collider itself stays,
// so that the rider's handler hears the same contact whatever order the two are told in.
class Smashable : public hl::Component {
public:
    static constexpr int kPieces = 36;  // particles in a burst

    bool onlyWhileBoosting = true;         // false for glass: it is always smashed
    hl::Ref<hl::GameObject> visual;        // the object holding the meshes, hidden by the smash
    hl::Ref<hl::ParticleSystem> pieces;    // the burst
    bool smashed = false;
    hl::Ref<ZipLine_miniGame> controller;  // whether a boost runs; handed in by the hurdle's spawner

    void OnTriggerEnter(hl::Collider& other) override;
    // Bursts (once) when `other` is the rider and the rule allows.
    void Touched(const hl::GameObject& other);
};
