/*
 * Turns a ConfettiLook into a ready but inactive particle emitter, copying the look's settings
 * onto one component and fixing those that make it a one-shot burst.
 */
#include "content/assets/Confetti.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content {

hl::GameObject* BuildConfetti(hl::Transform* parent, const ConfettiLook& look) {
    hl::GameObject* object = hl::GameObject::Create("Confetti", parent);
    object->GetTransform().SetLocalEulerAngles(hl::Vec3(-90.0f, 0.0f, 0.0f));  // the cone opens upward
    auto* pieces = object->AddComponent<hl::ParticleSystem>();
    pieces->looping = false;
    pieces->duration = look.seconds;
    pieces->startLifetime = look.lifetime;
    pieces->startSpeed = look.speed;
    pieces->startSize = look.size;
    pieces->startRotation = {0.0f, 360.0f};
    // A piece may turn either way: a spin of 360 gives a range from -360 to 360.
    pieces->angularVelocity = {-look.spin, look.spin};
    pieces->startColorRandom = look.colours;
    pieces->colorOverLifetime = look.fade;
    pieces->gravityModifier = look.gravity;
    pieces->drag = look.drag;
    pieces->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    pieces->maxParticles = look.maxPieces;
    // Both this rate and the burst count default to zero, so a look must set at least one of them
    // for anything to appear.
    pieces->emission.rateOverTime = look.perSecond;
    pieces->emission.burstCount = look.burst;
    pieces->shape.type = hl::ParticleSystem::ShapeType::Cone;
    pieces->shape.angle = look.coneAngle;
    pieces->shape.radius = look.coneRadius;
    // Hidden last, once all settings are in place, for the caller to show.
    object->SetActive(false);
    return object;
}

}  // namespace content
