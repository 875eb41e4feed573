/*
 * Swaps the character for its ragdoll and then decides when the ragdoll may stop simulating.
 * SetRig must have filled the two bone lists first, since ActivateRagdoll copies poses through
 * them before it changes which hierarchy is active. The swap also raises watching_, which makes
 * FixedUpdate judge the bodies each step until SleepAll clears it again. Joint's body is looked up
 * afresh whenever it is needed, so it joins the judging as soon as the swap has added it.
 */
#include "character/RagdollSetup.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"

void RagdollSetup::SetRig(std::vector<hl::Ref<hl::Transform>> playerBones, std::vector<hl::Ref<hl::Rigidbody>> ragdollBodies) {
    playerRig = std::move(playerBones);
    ragdollRig = std::move(ragdollBodies);
}

void RagdollSetup::ResetRbVelocity() {
    for (const hl::Ref<hl::Rigidbody>& body : ragdollRig) {
        if (hl::Rigidbody* b = body.Get()) {
            b->SetVelocity(hl::Vec3(0.0f));
            b->SetAngularVelocity(hl::Vec3(0.0f));
        }
    }
}

void RagdollSetup::ActivateRagdoll() {
    hl::Transform* player = playerObj.Get();
    hl::Transform* ragdoll = ragdollObj.Get();
    if (player == nullptr || ragdoll == nullptr) {
        hl::Debug::LogError("RagdollSetup on \"" + GetGameObject().name + "\" has no " +
                            (player == nullptr ? "playerObj" : "ragdollObj") + " to swap");
        return;
    }
    // Clears speed left from an earlier fall, so that a second swap starts from rest.
    ResetRbVelocity();
    // The root goes first: the bodies hang below it, and moving it after the loop would drag them
    // off the bones they were just matched to.
    ragdoll->SetPosition(player->Position());
    ragdoll->SetRotation(player->Rotation());

    // The lists pair up entry by entry; a character list shorter than the ragdoll's leaves the
    // unpaired bodies where the ragdoll root put them.
    std::size_t count = ragdollRig.size();
    if (playerRig.size() < count) {
        hl::Debug::LogError("RagdollSetup on \"" + GetGameObject().name + "\": playerRig has " +
                            std::to_string(playerRig.size()) + " bones for " + std::to_string(count) +
                            " ragdoll bodies; the extra bodies keep the ragdoll root's pose");
        count = playerRig.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        hl::Rigidbody* body = ragdollRig[i].Get();
        const hl::Transform* bone = playerRig[i].Get();
        // An unset entry on either side skips that pair alone; its body stays where the ragdoll
        // root carried it.
        if (body == nullptr || bone == nullptr) continue;
        hl::Transform& t = body->GetTransform();
        t.SetPosition(bone->Position());
        t.SetRotation(bone->Rotation());
    }
    // The poses were written through the transforms, so physics is brought in line before the
    // ragdoll goes active.
    hl::Physics::SyncTransforms();

    // The character goes first, so the two are not active together in the same place.
    player->GetGameObject().SetActive(false);
    ragdoll->GetGameObject().SetActive(true);
    // A second swap starts a ragdoll that slept from the first one awake again.
    for (const hl::Ref<hl::Rigidbody>& body : ragdollRig) {
        if (hl::Rigidbody* b = body.Get()) b->WakeUp();
    }
    watching_ = true;
    stillFor_ = 0.0f;
    const hl::Rigidbody* first = ragdollRig.empty() ? nullptr : ragdollRig.front().Get();
    swapY_ = first != nullptr ? first->GetTransform().Position().y : ragdoll->Position().y;

    hl::Transform* prop = Joint.Get();
    if (prop == nullptr) return;
    hl::GameObject& g = prop->GetGameObject();
    // A second swap reuses what the first one added, and starts it from rest like the ragdoll.
    if (g.GetComponent<hl::MeshCollider>() == nullptr) {
        hl::MeshPtr mesh;
        if (const auto* filter = g.GetComponentInChildren<hl::MeshFilter>(true)) mesh = filter->mesh;
        g.AddComponent<hl::MeshCollider>(std::move(mesh), true);
    }
    hl::Rigidbody* body = g.GetComponent<hl::Rigidbody>();
    if (body == nullptr) body = g.AddComponent<hl::Rigidbody>();
    body->SetVelocity(hl::Vec3(0.0f));
    body->SetAngularVelocity(hl::Vec3(0.0f));
    // An impulse changes speed by impulse over mass: 2 N s sends a 1 kg prop up at 2 m/s, a 4 kg
    // one at 0.5 m/s.
    body->AddForce(hl::Vec3(0.0f, kJointKick, 0.0f), hl::ForceMode::Impulse);
}

hl::Rigidbody* RagdollSetup::PropBody() const noexcept {
    const hl::Transform* prop = Joint.Get();
    return prop != nullptr ? prop->GetGameObject().GetComponent<hl::Rigidbody>() : nullptr;
}

void RagdollSetup::FixedUpdate() {
    if (!watching_) return;
    // Both verdicts start true and one body is enough to turn either false; unset bodies have no
    // say.
    bool still = true;
    bool lost = true;
    auto judge = [&](const hl::Rigidbody* b) {
        if (b == nullptr) return;
        still = still && glm::length(b->Velocity()) < kRestSpeed && glm::length(b->AngularVelocity()) < kRestSpin;
        lost = lost && b->GetTransform().Position().y < swapY_ - kLostDrop;
    };
    for (const hl::Ref<hl::Rigidbody>& body : ragdollRig) judge(body.Get());
    judge(PropBody());
    // The quiet time must be unbroken: at a 0.02 s step about 20 still steps in a row reach
    // kRestTime, and one twitch starts the count over.
    stillFor_ = still ? stillFor_ + hl::Time::FixedDeltaTime() : 0.0f;
    if (stillFor_ >= kRestTime || (lost && !AnyInView())) SleepAll();
}

// Tests body centres in viewport space, where the view spans 0 to 1 and the margin widens it to
// -0.1 to 1.1; z must be positive, or points behind the camera would count. Without a main camera
// the drop alone decides.
bool RagdollSetup::AnyInView() const noexcept {
    const hl::Camera* camera = hl::Camera::Main();
    if (camera == nullptr) return false;
    constexpr float kMargin = 0.1f;  // of the view: a limb just outside still counts
    for (const hl::Ref<hl::Rigidbody>& body : ragdollRig) {
        const hl::Rigidbody* b = body.Get();
        if (b == nullptr) continue;
        const hl::Vec3 v = camera->WorldToViewportPoint(b->GetTransform().Position());
        if (v.z > 0.0f && v.x > -kMargin && v.x < 1.0f + kMargin && v.y > -kMargin && v.y < 1.0f + kMargin) return true;
    }
    return false;
}

void RagdollSetup::SleepAll() {
    for (const hl::Ref<hl::Rigidbody>& body : ragdollRig) {
        if (hl::Rigidbody* b = body.Get()) b->Sleep();
    }
    if (hl::Rigidbody* prop = PropBody()) prop->Sleep();
    watching_ = false;
}

// Asks the bodies themselves, not watching_, so it turns false again when a contact wakes one. An
// empty list counts as not resting.
bool RagdollSetup::Resting() const noexcept {
    if (ragdollRig.empty()) return false;
    for (const hl::Ref<hl::Rigidbody>& body : ragdollRig) {
        const hl::Rigidbody* b = body.Get();
        if (b != nullptr && !b->IsSleeping()) return false;
    }
    return true;
}

const hl::Operation* RagdollSetup::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&RagdollSetup::ActivateRagdoll>("ActivateRagdoll")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
