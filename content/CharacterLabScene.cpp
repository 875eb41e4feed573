/*
 * Builds a display scene with the game's characters standing together on one stage.
 * BuildCharacterLab sets the global look, builds the set under one root object, places the
 * characters on it and adds a camera of its own outside that root. The placement constants are
 * shared by the set and the characters, so the zipline and the perch move along with whoever uses
 * them. The lab root itself is not moved, so local positions below it are also scene positions.
 */
#include "content/CharacterLabScene.h"

#include <string>

#include "content/Characters.h"
#include "content/LowPolyMesh.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace content {

namespace {

using hl::Color;
using hl::Vec3;

// --- look: the game's warm sun under a clear sky ---
constexpr Color kSkyTop{0.27f, 0.50f, 0.84f, 1.0f};
constexpr Color kSkyHorizon{0.80f, 0.87f, 0.94f, 1.0f};
constexpr Color kFogColor{0.76f, 0.84f, 0.92f, 1.0f};
// By the usual squared exponential, exp(-(0.012 d)^2), about 99% of a colour is left at 10 m and
// 24% at 100 m: the stage stays clear while the far ground fades.
constexpr float kFogDensity = 0.012f;
constexpr Color kAmbient{0.46f, 0.48f, 0.55f, 1.0f};
constexpr Color kSunColor{1.0f, 0.96f, 0.88f, 1.0f};
constexpr float kSunIntensity = 0.8f;
constexpr Vec3 kSunEuler{42.0f, 200.0f, 0.0f};  // high, from over the camera's shoulder

// --- the set ---
constexpr Color kGrass{0.40f, 0.54f, 0.30f, 1.0f};
constexpr Color kStageWood{0.62f, 0.44f, 0.27f, 1.0f};
constexpr Color kStageEdge{0.45f, 0.31f, 0.19f, 1.0f};
constexpr Color kPoleMetal{0.34f, 0.35f, 0.39f, 1.0f};
constexpr Color kLine{0.20f, 0.20f, 0.22f, 1.0f};
constexpr float kStageRadius = 5.2f;
constexpr float kStageHeight = 0.3f;  // the floor everyone stands on
constexpr int kStageSides = 12;

// --- where each character stands (on the stage floor, x across, z away from the camera) ---
constexpr Vec3 kWalkerAt{0.0f, kStageHeight, 0.6f};
// The rider's root sits at the line, at y 4.05, and the body hangs below it; BuildSet draws the
// line from this same point.
constexpr Vec3 kRiderAt{-1.5f, kStageHeight + 3.75f, -1.6f};  // the line's height over the floor
// The left pole lands at x -4.9, z -1.6, about 5.15 m from the centre and just inside
// kStageRadius, so a longer line needs a wider stage.
constexpr float kLineHalfLength = 3.4f;
constexpr Vec3 kPerchAt{2.0f, kStageHeight, -1.4f};
constexpr float kPerchHeight = 1.9f;
constexpr Vec3 kCrowdAt{0.0f, kStageHeight, -3.4f};
constexpr float kCrowdSpacing = 1.15f;
constexpr int kCrowdCount = 3;

// --- camera: in front of the stage (the characters face +z, toward it), a little above their heads ---
constexpr Vec3 kCameraAt{0.0f, 2.7f, 8.2f};
constexpr Vec3 kCameraAim{0.0f, 1.9f, -1.0f};
constexpr float kCameraFieldOfView = 52.0f;

// The material is white because the colours are given shape by shape to the mesh. The set's meshes
// are modelled in stage coordinates, which is why their objects stay at the default zero offset.
hl::GameObject* MeshObject(std::string name, hl::MeshPtr mesh, hl::Transform* parent, const Vec3& at = Vec3(0.0f)) {
    hl::GameObject* object = hl::GameObject::Create(std::move(name), parent);
    object->GetTransform().SetLocalPosition(at);
    object->AddComponent<hl::MeshFilter>(std::move(mesh));
    object->AddComponent<hl::MeshRenderer>(hl::Material::Lit(Color::kWhite));
    return object;
}

void ApplyLook() {
    using hl::RenderSettings;
    RenderSettings::SetSkyMode(hl::SkyMode::Gradient);
    RenderSettings::SetSkyColor(kSkyTop);
    RenderSettings::SetSkyHorizonColor(kSkyHorizon);
    RenderSettings::SetAmbientLight(kAmbient);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(kFogColor);
    RenderSettings::SetFogMode(hl::FogMode::ExponentialSquared);
    RenderSettings::SetFogDensity(kFogDensity);
}

void BuildSet(hl::Transform* root) {
    hl::GameObject* sun = hl::GameObject::Create("Sun", root);
    sun->GetTransform().SetLocalEulerAngles(kSunEuler);
    auto* light = sun->AddComponent<hl::Light>();
    light->color = kSunColor;
    light->intensity = kSunIntensity;

    LowPolyMesh ground("Ground");
    // Centred 0.05 m below zero and 0.1 m thick, so the top of the ground lies at y 0, where the
    // stage begins.
    ground.Box(Vec3(0.0f, -0.05f, -20.0f), Vec3(160.0f, 0.1f, 160.0f), kGrass);
    MeshObject("Ground", ground.Finish(), root);

    LowPolyMesh stage("Stage");
    // The wider edge runs from y 0 to 0.24 and the wooden floor from there to 0.3; meeting at one
    // height, they leave neither a gap nor an overlap.
    stage.Prism(Vec3(0.0f), Vec3(0.0f, kStageHeight - 0.06f, 0.0f), kStageRadius + 0.15f, kStageRadius + 0.15f, kStageSides, kStageEdge);
    stage.Prism(Vec3(0.0f, kStageHeight - 0.06f, 0.0f), Vec3(0.0f, kStageHeight, 0.0f), kStageRadius, kStageRadius, kStageSides, kStageWood);
    MeshObject("Stage", stage.Finish(), root);

    // A short zipline across the back of the stage for the rider.
    LowPolyMesh zip("Zipline");
    const float lineY = kRiderAt.y;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 foot(kRiderAt.x + side * kLineHalfLength, kStageHeight, kRiderAt.z);
        // The poles start on the stage floor and end 0.25 m above the line: from y 0.3 to 4.3,
        // with the line at 4.05.
        zip.Prism(foot, foot + Vec3(0.0f, lineY - kStageHeight + 0.25f, 0.0f), 0.07f, 0.06f, 8, kPoleMetal);
    }
    zip.Prism(Vec3(kRiderAt.x - kLineHalfLength, lineY, kRiderAt.z), Vec3(kRiderAt.x + kLineHalfLength, lineY, kRiderAt.z), 0.015f,
              0.015f, 6, kLine);
    MeshObject("Zipline", zip.Finish(), root);

    LowPolyMesh perch("Perch");
    perch.Prism(kPerchAt, kPerchAt + Vec3(0.0f, kPerchHeight, 0.0f), 0.06f, 0.05f, 8, kPoleMetal);
    perch.Prism(kPerchAt + Vec3(-0.25f, kPerchHeight, 0.0f), kPerchAt + Vec3(0.25f, kPerchHeight, 0.0f), 0.03f, 0.03f, 6, kStageWood);
    MeshObject("Perch", perch.Finish(), root);
}

}  // namespace

void BuildCharacterLab() {
    // A named local, so the scope lasts until the function returns and covers every object built
    // below.
    hl::Engine::BuildScope scope(hl::Engine::Current());
    ApplyLook();
    hl::GameObject* lab = hl::GameObject::Create("CharacterLab");
    BuildSet(&lab->GetTransform());

    WalkerRig walker = BuildWalker("Walker", &lab->GetTransform());
    walker.body.root->GetTransform().SetLocalPosition(kWalkerAt);

    RiderRig rider = BuildRider("Rider", &lab->GetTransform());
    rider.body.root->GetTransform().SetLocalPosition(kRiderAt);

    BirdRig bird = BuildBird("Bird", &lab->GetTransform());
    // The crossbar's axis is at y 2.2 and its radius is 0.03, so the extra 0.03 puts the bird on
    // top of the bar and not inside it.
    bird.root->GetTransform().SetLocalPosition(kPerchAt + Vec3(0.0f, kPerchHeight + 0.03f, 0.0f));
    bird.root->GetTransform().SetLocalEulerAngles(Vec3(0.0f, -40.0f, 0.0f));

    for (int i = 0; i < kCrowdCount; ++i) {
        Humanoid person = BuildCrowdPerson("CrowdPerson" + std::to_string(i), i, &lab->GetTransform());
        // Centres the row on kCrowdAt whatever the count: three people stand at x -1.15, 0 and
        // 1.15.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(kCrowdCount - 1)) * kCrowdSpacing;
        person.root->GetTransform().SetLocalPosition(kCrowdAt + Vec3(x, 0.0f, 0.0f));
    }

    hl::GameObject* cameraObject = hl::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<hl::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 400.0f;
    camera->clearMode = hl::Camera::ClearMode::Sky;
    // The position comes before LookAt, which aims from where the camera stands; here that is
    // about 5 degrees downward.
    cameraObject->GetTransform().SetPosition(kCameraAt);
    cameraObject->GetTransform().LookAt(kCameraAim);
}

}  // namespace content
