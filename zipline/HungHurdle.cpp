/*
 * Gives a hurdle its facing and swing scale, then each frame pins it to its line and eases it
 * toward a roll taken from the rider's lean. Setup leaves the scale in Dir and the yaw in the
 * local rotation, and Update builds on both. Without a run, a line and a rider on that same line,
 * Update leaves the hurdle as it was.
 */
#include "zipline/HungHurdle.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "rope/DynamicRope.h"
#include "zipline/Smashable.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

using hl::Mathf;
using hl::Vec3;

void HungHurdle::Start() {
    Setup();
}

void HungHurdle::HandRun(ZipLine_miniGame* run) {
    controller = run;
    std::vector<Smashable*> parts;
    GetGameObject().GetComponentsInChildren(parts, true);
    for (Smashable* part : parts) part->controller = run;
}

// Dir is assigned afresh before the doubling, so repeated calls do not compound: a boost pick-up
// ends with 2 or -2, never 4.
void HungHurdle::Setup() {
    // NOTE: the turn is drawn from the shared, seeded generator. Reseeding it here from the clock
    // would make every hurdle of one set-up turn alike and a seeded run impossible to repeat.
    const int k = static_cast<int>(hl::Random::Range(0.0f, 100.0f));
    hl::Transform& t = GetTransform();
    const Vec3 euler = t.LocalEulerAngles();
    if (canSwitch && k % 2 == 0) {
        t.SetLocalEulerAngles(Vec3(euler.x, kTurnedYaw, euler.z));
        Dir = -1;
    } else {
        t.SetLocalEulerAngles(Vec3(euler.x, 0.0f, euler.z));
        Dir = 1;
    }
    if (IsBoost) Dir *= 2;
}

void HungHurdle::Update() {
    const ZipLine_miniGame* game = controller;
    DynamicRope* rope = LinkedRope;
    if (game == nullptr || rope == nullptr) return;
    const ZiplinePlayer* rider = game->currentPlayer;
    if (rider == nullptr || rider->dynamicRope.Get() != rope) return;

    hl::Transform& t = GetTransform();
    t.SetPosition(rope->GetPositionAtCurve(false, at));
    // With at = 0.56 and distanceCovered = 0.40 the clamp gives 0.48, so 0.52 of the lean passes;
    // once the rider is beyond the hurdle it gives 0 and the full lean passes.
    angle = rider->smoothTimer * (1.0f - Mathf::Clamp((at - rope->distanceCovered) * kApproach, 0.0f, 1.0f));
    const Vec3 euler = t.LocalEulerAngles();
    const hl::Quat target = hl::Quaternion::Euler(euler.x, euler.y, angle * -kSwingDegrees * static_cast<float>(Dir));
    t.SetLocalRotation(hl::Quaternion::Lerp(t.LocalRotation(), target, kSwingRate * hl::Time::DeltaTime()));
}

const hl::Operation* HungHurdle::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&HungHurdle::Setup>("Setup")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
