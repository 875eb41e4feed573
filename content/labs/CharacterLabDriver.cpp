/*
 * Plays the lab: Start shows each character's first state and frames the stage, then Update
 * handles keys, turn-taking, the rider's slide, the camera and the half-second trace, in that
 * order. The keys, camera, status line and trace all follow `chosen`, while the turn timer moves
 * on the characters that are standing. ShowState sets animations and props, and ToggleRagdoll ends
 * in it when a character stands up again. The slots in `characters` must be filled before Start;
 * null references are skipped.
 */
#include "content/labs/CharacterLabDriver.h"

#include <algorithm>
#include <cmath>

#include "character/RagdollSetup.h"
#include "content/labs/FootstepCounter.h"
#include "content/assets/HandTargets.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

constexpr float kRiderSpeed = 2.5f;       // units per second between the line and the stage
constexpr float kCrowdPhaseStep = 0.37f;  // passes between neighbours in a crowd, so they never move as one
constexpr std::size_t kStatusCapacity = 160;
constexpr float kRodRollDrag = 3.0f;  // 1/s

// In C++ the remainder of a negative number is negative, so count is added and the remainder taken
// again: Wrap(-1, 4) goes -1, 3, 3. An empty list gives 0 instead of dividing by zero.
int Wrap(int index, int count) noexcept { return count > 0 ? ((index % count) + count) % count : 0; }

}  // namespace

void CharacterLabDriver::Start() {
    if (hl::Text* label = status.Get()) label->text.reserve(kStatusCapacity);
    Character& walker = Of(Kind::Walker);
    // Kept now, because ToggleRagdoll overwrites the twin's rod pose at a drop and physics then
    // moves it.
    if (RagdollSetup* twin = walker.ragdolls[0].Get(); twin != nullptr && twin->Joint) {
        twinRodPosition_ = twin->Joint->LocalPosition();
        twinRodRotation_ = twin->Joint->LocalRotation();
    }
    // ShowState returns early for a rider with no states; the target would then stay at the origin
    // and Update would slide the rider there.
    riderTarget_ = riderHang;
    for (int k = 0; k < kKinds; ++k) ShowState(static_cast<Kind>(k), 0);
    Character& crowd = Of(Kind::Crowd);
    // Runs after ShowState, so that Play takes over from the fade just started: three members
    // begin 0, 0.37 and 0.74 of a pass into the first state. A crowd with members needs at least
    // one state, since states[0] is read here.
    for (int m = 0; m < crowd.members; ++m) {
        if (hl::Animator* a = crowd.animators[static_cast<std::size_t>(m)].Get()) {
            a->Play(crowd.states[0].state, 0, static_cast<float>(m) * kCrowdPhaseStep);
        }
    }
    if (hl::Transform* cam = camera.Get()) {
        cam->SetPosition(stageEye);
        cam->LookAt(stageAim);
    }
    UpdateStatus();
}

void CharacterLabDriver::Update() {
    using hl::Input;
    using hl::Key;
    constexpr Key kDigits[kKinds] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    for (int k = 0; k < kKinds; ++k) {
        if (Input::GetKeyDown(kDigits[k])) Choose(k);
    }
    if (Input::GetKeyDown(Key::Tab)) Choose(chosen + 1);
    if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::Left)) {
        // Cleared before ShowState, which rewrites the status line and so already says held. If
        // both arrows go down in one frame, Right wins.
        takingTurns = false;
        const int step = Input::GetKeyDown(Key::Right) ? 1 : -1;
        const auto kind = static_cast<Kind>(chosen);
        ShowState(kind, Of(kind).state + step);
    }
    if (Input::GetKeyDown(Key::Space)) {
        takingTurns = !takingTurns;
        turnTimer_ = 0.0f;
        UpdateStatus();
    }
    if (Input::GetKeyDown(Key::R)) ToggleRagdoll(static_cast<Kind>(chosen));
    if (Input::GetKeyDown(Key::C)) closeUp = !closeUp;

    const float dt = hl::Time::DeltaTime();
    if (takingTurns) {
        turnTimer_ += dt;
        if (turnTimer_ >= kSecondsPerState) {
            // Subtracting keeps the overshoot, so turns do not drift: 4.02 s leaves 0.02 s. At
            // most one step is taken per frame; a 9 s frame leaves 5 s, and the next frame steps
            // again.
            turnTimer_ -= kSecondsPerState;
            for (int k = 0; k < kKinds; ++k) {
                const auto kind = static_cast<Kind>(k);
                // A dropped character sits its turns out, so it stands up in the state it fell in
                // unless the arrow keys have changed it meanwhile.
                if (!Of(kind).down) ShowState(kind, Of(kind).state + 1);
            }
        }
    }
    if (hl::Transform* r = rider.Get()) r->SetLocalPosition(hl::Mathf::MoveTowards(r->LocalPosition(), riderTarget_, kRiderSpeed * dt));
    MoveCamera(dt);

    probeTimer_ += dt;
    if (probeTimer_ >= kProbeSeconds) {
        probeTimer_ -= kProbeSeconds;
        Probe();
    }
}

void CharacterLabDriver::Choose(int index) {
    chosen = Wrap(index, kKinds);
    UpdateStatus();
}

void CharacterLabDriver::ShowState(Kind kind, int index) {
    Character& c = Of(kind);
    if (c.states.empty()) return;
    c.state = Wrap(index, static_cast<int>(c.states.size()));
    const LabState& s = c.states[static_cast<std::size_t>(c.state)];
    for (int m = 0; m < c.members; ++m) {
        hl::Animator* a = c.animators[static_cast<std::size_t>(m)].Get();
        // A missing or inactive figure is passed over, but c.state is already stored, and
        // ToggleRagdoll shows it when the character stands up.
        if (a == nullptr || !a->IsActiveAndEnabled()) continue;
        if (!c.flagName.empty()) a->SetBool(c.flagName, s.flag);
        const hl::AnimatorController* controller = a->Controller();
        if (controller == nullptr) continue;
        for (int l = 0; l < controller->LayerCount(); ++l) {
            const hl::AnimatorLayer& layer = controller->Layer(l);
            if (layer.StateIndex(s.state) >= 0) {
                // The offset is a fraction of a pass, kept below 1: member 2 starts at 0.74, and a
                // fourth would wrap from 1.11 to 0.11. A state held by several layers is faded in
                // on each.
                a->CrossFade(s.state, kFade, l, std::fmod(static_cast<float>(m) * kCrowdPhaseStep, 1.0f));
            } else if (l > 0) {
                // An overlay layer that does not hold the state goes back to where it idles.
                const int idle = layer.DefaultStateIndex();
                // A layer that is already idling is left alone, so its idle does not restart at
                // each change of state.
                if (idle >= 0 && a->GetCurrentStateInfo(l).stateIndex != idle) {
                    a->CrossFade(layer.states[static_cast<std::size_t>(idle)].name, kFade, l);
                }
            }
        }
    }
    switch (kind) {
        case Kind::Walker:
            // Celebrating, the walker has let go of the balance rod and carries the loose one.
            if (hl::GameObject* rod = heldRod.Get()) rod->SetActive(s.onProp);
            if (hl::GameObject* rod = fakeRod.Get()) rod->SetActive(!s.onProp);
            if (HandTargets* hands = walkerHands.Get()) hands->SetEnabled(s.onProp);
            break;
        case Kind::Rider:
            // The overlay on layer 1 counts only while the rider holds the bar; a weight of 0
            // takes it out of the pose on the stage.
            if (hl::Animator* a = c.animators[0].Get()) a->SetLayerWeight(1, s.onProp ? 1.0f : 0.0f);
            if (HandTargets* hands = riderHands.Get()) hands->SetEnabled(s.onProp);
            riderTarget_ = s.onProp ? riderHang : riderStand;
            break;
        case Kind::Bird:
        case Kind::Crowd:
        case Kind::Count:
            break;
    }
    UpdateStatus();
}

void CharacterLabDriver::ToggleRagdoll(Kind kind) {
    Character& c = Of(kind);
    if (!c.down) {
        if (kind == Kind::Walker) {
            // The twin's rod starts where the held one is, rolled as it is.
            RagdollSetup* twin = c.ragdolls[0].Get();
            const hl::GameObject* held = heldRod.Get();
            // Must come before ActivateRagdoll, so that the rod enters physics from the pose it
            // was held in.
            if (twin != nullptr && twin->Joint && held != nullptr) {
                twin->Joint->SetLocalPosition(held->GetTransform().LocalPosition());
                twin->Joint->SetLocalRotation(held->GetTransform().LocalRotation());
            }
        }
        for (int m = 0; m < c.members; ++m) {
            if (RagdollSetup* twin = c.ragdolls[static_cast<std::size_t>(m)].Get()) twin->ActivateRagdoll();
        }
        if (kind == Kind::Walker) {
            // A round rod would roll across the stage for ever: let it roll to a stop.
            RagdollSetup* twin = c.ragdolls[0].Get();
            hl::Rigidbody* rod = twin != nullptr && twin->Joint ? twin->Joint->GetGameObject().GetComponent<hl::Rigidbody>() : nullptr;
            if (rod != nullptr) rod->SetAngularDrag(kRodRollDrag);
        }
        c.down = true;
    } else {
        for (int m = 0; m < c.members; ++m) {
            RagdollSetup* twin = c.ragdolls[static_cast<std::size_t>(m)].Get();
            if (twin == nullptr) continue;
            // The figure has to be active again before ShowState below, which skips inactive
            // animators.
            if (twin->ragdollObj) twin->ragdollObj->GetGameObject().SetActive(false);
            if (twin->playerObj) twin->playerObj->GetGameObject().SetActive(true);
            if (kind == Kind::Walker && twin->Joint) {
                twin->Joint->SetLocalPosition(twinRodPosition_);
                twin->Joint->SetLocalRotation(twinRodRotation_);
                if (auto* body = twin->Joint->GetGameObject().GetComponent<hl::Rigidbody>()) {
                    // Without this the rod would carry the speed of the last fall into the next
                    // drop.
                    body->SetVelocity(hl::Vec3(0.0f));
                    body->SetAngularVelocity(hl::Vec3(0.0f));
                }
            }
        }
        c.down = false;
        ShowState(kind, c.state);
    }
    UpdateStatus();
}

// Takes the maximum over all members, so a crowd reads as moving until its last body has settled.
float CharacterLabDriver::FastestBody(Kind kind) noexcept {
    const Character& c = Of(kind);
    float fastest = 0.0f;
    if (!c.down) return fastest;
    for (int m = 0; m < c.members; ++m) {
        const RagdollSetup* twin = c.ragdolls[static_cast<std::size_t>(m)].Get();
        if (twin == nullptr) continue;
        for (const hl::Ref<hl::Rigidbody>& body : twin->RagdollRig()) {
            if (const hl::Rigidbody* b = body.Get()) fastest = std::max(fastest, glm::length(b->Velocity()));
        }
    }
    return fastest;
}

float CharacterLabDriver::HipsHeight(Kind kind) noexcept {
    const Character& c = Of(kind);
    const RagdollSetup* twin = c.ragdolls[0].Get();
    if (twin == nullptr) return 0.0f;
    // The first entry of either list is the hips (the bird's body).
    if (c.down) {
        const auto& bodies = twin->RagdollRig();
        return !bodies.empty() && bodies.front() ? bodies.front()->GetTransform().Position().y : 0.0f;
    }
    const auto& bones = twin->PlayerRig();
    return !bones.empty() && bones.front() ? bones.front()->Position().y : 0.0f;
}

void CharacterLabDriver::UpdateStatus() {
    hl::Text* label = status.Get();
    if (label == nullptr) return;
    const Character& c = characters[static_cast<std::size_t>(chosen)];
    std::string& t = label->text;
    t.assign(c.name);
    t.append(":  ");
    if (!c.states.empty()) t.append(c.states[static_cast<std::size_t>(c.state)].state);
    t.append(c.down ? "   ragdoll down" : "");
    t.append(takingTurns ? "   (taking turns)" : "   (held)");
}

void CharacterLabDriver::Probe() {
    const auto kind = static_cast<Kind>(chosen);
    const Character& c = Of(kind);
    const hl::Animator* a = c.animators[0].Get();
    // Reads layer 0 of the first figure only; with no animator the info is empty and the trace
    // gets an empty name.
    const hl::AnimatorStateInfo info = a != nullptr ? a->GetCurrentStateInfo(0) : hl::AnimatorStateInfo{};
    const FootstepCounter* counter = steps.Get();
    hl::Trace::Event("state")
        .Str("obj", "CharacterLab")
        .Str("character", c.name)
        .Str("state", info.name != nullptr ? std::string_view(*info.name) : std::string_view())
        .Bool("ragdoll", c.down)
        .Num("height", HipsHeight(kind))
        .Int("steps", counter != nullptr ? counter->Steps() : 0)
        .Num("fastest", FastestBody(kind));
}

void CharacterLabDriver::MoveCamera(float dt) {
    hl::Transform* cam = camera.Get();
    if (cam == nullptr) return;
    const Character& c = characters[static_cast<std::size_t>(chosen)];
    hl::Vec3 eye = stageEye, aim = stageAim;
    if (closeUp) {
        // Both offsets are in world axes, so the view follows a moving character but does not
        // swing round when it turns.
        aim = (c.focus ? c.focus->Position() : hl::Vec3(0.0f)) + c.closeUpAim;
        eye = aim + c.closeUpEye;
    }
    // The exponential makes the easing independent of frame rate: at 60 frames a second t is about
    // 0.049, and after a second about 5 % of the way is left, however it was divided into frames.
    const float t = 1.0f - std::exp(-kCameraEase * dt);
    // Ease the eye and the point it looks at; the point looked at now is read back along the view.
    const hl::Vec3 currentAim = cam->Position() + cam->Forward() * glm::length(aim - cam->Position());
    // currentAim was read before this move, and LookAt comes after it, since the direction depends
    // on where the camera now stands.
    cam->SetPosition(hl::Mathf::Lerp(cam->Position(), eye, t));
    cam->LookAt(hl::Mathf::Lerp(currentAim, aim, t));
}

}  // namespace content
