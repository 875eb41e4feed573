#include "content/scenes/RopeRig.h"

#include "camera/CameraControll.h"
#include "content/scenes/World.h"
#include "platform/render/Camera.h"
#include "platform/math/Curve.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/Spline.h"
#include "platform/spline/TubeMesh.h"
#include "rope/DynamicRope.h"
#include "rope/UpdateCollider.h"

namespace content {

namespace {

using hl::Curve;
using hl::Keyframe;
using hl::Vec3;

// The vertical sway over one sway (0..1): a quick drop under the step, a smaller rebound, settling.
Curve SwayCurve() {
    return Curve{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.2f, -1.0f, 0.0f, 0.0f}, Keyframe{0.5f, 0.5f, 0.0f, 0.0f},
                 Keyframe{0.75f, -0.2f, 0.0f, 0.0f}, Keyframe{1.0f, 0.0f, 0.0f, 0.0f}};
}

// The spring-back over 0..1: out fast, past the straight line by 12 %, back, and still.
Curve SpringBackCurve() {
    return Curve{Keyframe{0.0f, 0.0f, 3.0f, 3.0f}, Keyframe{0.55f, 1.12f, 0.0f, 0.0f}, Keyframe{0.8f, 0.96f, 0.0f, 0.0f},
                 Keyframe{1.0f, 1.0f, 0.0f, 0.0f}};
}

}  // namespace

DynamicRope* BuildSlacklineRope(hl::Transform* parent) {
    hl::Engine::BuildScope scope(hl::Engine::Current());
    hl::GameObject* object = hl::GameObject::Create("SlacklineRope", parent);
    object->GetTransform().SetPosition(Vec3(0.0f));
    object->GetTransform().SetRotation(hl::Quaternion::Identity());

    // Nodes in the rope object's space; with the object at the origin these are the world anchors.
    const hl::Transform& space = object->GetTransform();
    const Vec3 start = space.InverseTransformPoint(world::StartAnchor());
    const Vec3 end = space.InverseTransformPoint(world::FarAnchor());
    const Vec3 third = (end - start) / 3.0f;
    const Vec3 drop(0.0f, rope::kRestHandleDrop, 0.0f);
    auto* spline = object->AddComponent<hl::Spline>();
    spline->AddNode(start, start + third - drop);
    // The entering handle, the mirror of this direction, sits a third back from the end and as low.
    spline->AddNode(end, end + third + drop);

    auto* tube = object->AddComponent<hl::TubeMesh>();
    tube->spline = spline;
    tube->shape.radius = rope::kRadius;
    tube->shape.sides = rope::kSides;
    tube->shape.rings = rope::kRings;
    object->AddComponent<hl::MeshFilter>(tube->GetMesh());
    object->AddComponent<hl::MeshRenderer>(hl::Material::Lit(rope::kColor));

    auto* dynamicRope = object->AddComponent<DynamicRope>();
    dynamicRope->splineRope = spline;
    dynamicRope->ropeSpeed = rope::kSwaySeconds;
    dynamicRope->ropeAmp = rope::kSwayAmplitude;
    dynamicRope->ropeShakeYOffset = rope::kMidPointOffset;
    dynamicRope->ReduceXShake = rope::kLeanPerShift;
    dynamicRope->shakeOnYBehave = SwayCurve();
    // NOTE: read at running game time, and curves hold their last value past the last key: a shape
    // over time would freeze after its keys, so the sideways shift is the lean alone.
    dynamicRope->shakeOnXBehave = Curve::Constant(0.0f, 1.0f, 1.0f);
    dynamicRope->fallingRopeBehave = SpringBackCurve();
    // Full pull everywhere: the Bezier's own weights already flatten the dip toward the anchors.
    dynamicRope->gainInterestBehave = Curve::Constant(0.0f, 1.0f, 1.0f);
    dynamicRope->slowlyReset = rope::kBlendAtRest;

    // The rope's collider: off until the rope first carries someone, then kept in the rope's shape.
    // NOTE: it takes a coarse tube of its own along the same spline: the collider's shape is
    // rebuilt from its mesh every frame the rope works, at a cost that grows with its triangles.
    hl::GameObject* collision = hl::GameObject::Create("RopeCollision", &object->GetTransform());
    auto* coarse = collision->AddComponent<hl::TubeMesh>();
    coarse->spline = spline;
    coarse->shape.radius = rope::kRadius;
    coarse->shape.sides = rope::kCollisionSides;
    coarse->shape.rings = rope::kCollisionRings;
    auto* collisionFilter = collision->AddComponent<hl::MeshFilter>(coarse->GetMesh());
    auto* meshCollider = collision->AddComponent<hl::MeshCollider>(coarse->GetMesh(), false);
    // Slick webbing: a body that falls onto it slides off instead of hanging there.
    meshCollider->SetMaterial(hl::PhysicsMaterial{0.0f, 0.0f, hl::PhysicsCombine::Minimum, hl::PhysicsCombine::Average});
    meshCollider->SetEnabled(false);
    auto* collider = object->AddComponent<UpdateCollider>();
    collider->MFilter = collisionFilter;
    collider->MCollider = meshCollider;
    collider->Rope = dynamicRope;
    return dynamicRope;
}

CameraControll* BuildCameraRig(hl::Transform* parent) {
    hl::Engine::BuildScope scope(hl::Engine::Current());
    hl::GameObject* rig = hl::GameObject::Create("CameraRig", parent);
    rig->GetTransform().SetPositionAndRotation(
        Vec3(0.0f, world::kPlatformTopY + camera_rig::kHeightAboveDeck, world::kStartPlatformEdgeZ - camera_rig::kBehindStartEdge),
        hl::Quaternion::Euler(camera_rig::kPitchAtStart, 0.0f, 0.0f));

    // Child 0: the camera, looking straight along the rig until the follow aims it.
    hl::GameObject* cameraObject = hl::GameObject::Create("Main Camera", &rig->GetTransform());
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<hl::Camera>();
    camera->fieldOfView = camera_rig::kFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 1500.0f;
    camera->clearMode = hl::Camera::ClearMode::Sky;

    auto* control = rig->AddComponent<CameraControll>();
    control->speed = camera_rig::kTransitionSpeed;
    control->anim = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    control->follow.angleLimit = hl::Vec2(camera_rig::kPitchAtStart, camera_rig::kPitchAtEnd);
    control->follow.midPointOffset = camera_rig::kAimOffset;
    control->follow.xAngleBehave = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return control;
}

}  // namespace content
