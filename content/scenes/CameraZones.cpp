/*
 * Builds one trigger zone whose object does two jobs: its pose is the camera's view, and its box
 * collider marks where the walker sets that view off. The pose has to be set first, because the
 * box's centre is converted into the object's frame.
 */
#include "content/scenes/CameraZones.h"

#include "camera/CameraAdapter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace content {

CameraAdapter* BuildCameraZones(hl::Transform* parent) {
    using namespace zones;
    hl::Engine::BuildScope scope(hl::Engine::Current());
    const hl::Vec3 anchor = world::StartAnchor();

    hl::GameObject* object = hl::GameObject::Create("RopeStartZone", parent);
    const hl::Vec3 viewPos = anchor + kRopeStartViewOffset;
    object->GetTransform().SetPositionAndRotation(
        viewPos, hl::Quaternion::LookRotation(anchor + kRopeStartViewAim - viewPos, hl::Vec3(0.0f, 1.0f, 0.0f)));
    auto* volume = object->AddComponent<hl::BoxCollider>(
        hl::Vec3(kRopeStartWidth, kRopeStartHeight, kRopeStartBack + kRopeStartAhead));
    volume->SetTrigger(true);
    const hl::Vec3 volumeCentre =
        anchor + hl::Vec3(0.0f, kRopeStartHeight * 0.5f, (kRopeStartAhead - kRopeStartBack) * 0.5f);
    // The collider's centre is local to the raised, turned view object. With 2.5 units each way
    // the box is 5 long and centred on the edge; 4.5 ahead would move the centre 1 unit forward.
    volume->SetCenter(object->GetTransform().InverseTransformPoint(volumeCentre));

    auto* zone = object->AddComponent<CameraAdapter>();
    zone->setOnCollision = true;
    zone->WalingCamEnable = true;
    // The camera has no follow target before this zone, so a glide would have nowhere to start
    // from: the zone cuts to its view instead.
    zone->ImplementWithoutLerp = true;
    zone->ResetOnExit = true;
    zone->Lookat = &object->GetTransform();
    return zone;
}

}  // namespace content
