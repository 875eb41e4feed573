#include "content/labs/RopeLabScene.h"

#include "camera/CameraControll.h"
#include "content/labs/RopeLabDriver.h"
#include "content/scenes/RopeRig.h"
#include "content/assets/UiKit.h"
#include "content/scenes/World.h"
#include "platform/math/Curve.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Text.h"
#include "shell/input/FixedTouchField.h"
#include "rope/DynamicRope.h"

namespace content {

namespace {

// --- traveller: a capsule standing on the rope (its origin at its feet) ---
constexpr hl::Color kTravellerColor{0.20f, 0.45f, 0.85f, 1.0f};
constexpr float kTravellerHeight = 1.8f;
constexpr float kTravellerWidth = 0.5f;
constexpr int kMaxRoll = 25;  // degrees of roll at full lean

}  // namespace

void BuildRopeLab() {
    hl::Engine::BuildScope scope(hl::Engine::Current());
    BuildGameplayWorld();
    DynamicRope* rope = BuildSlacklineRope();
    CameraControll* cameraRig = BuildCameraRig();
    BuildDefaultCamera();  // finds the rig's camera

    hl::GameObject* traveller = hl::GameObject::Create("Traveller");
    hl::GameObject* figure = hl::Primitives::CreateObject(hl::PrimitiveType::Capsule, "Figure",
                                                          hl::Material::Lit(kTravellerColor), &traveller->GetTransform());
    // The capsule is 2 tall about its centre: lift it so the traveller's origin is at its feet.
    figure->GetTransform().SetLocalScale(hl::Vec3(kTravellerWidth, kTravellerHeight * 0.5f, kTravellerWidth));
    figure->GetTransform().SetLocalPosition(hl::Vec3(0.0f, kTravellerHeight * 0.5f, 0.0f));
    hl::GameObject* midPoint = hl::GameObject::Create("RopeMidPoint", &traveller->GetTransform());

    auto* driver = hl::GameObject::Create("RopeLab")->AddComponent<RopeLabDriver>();
    driver->rope = rope;
    driver->traveller = &traveller->GetTransform();
    driver->midPoint = &midPoint->GetTransform();
    driver->cameraRig = cameraRig;
    driver->body.targetObject = &traveller->GetTransform();
    driver->body.Behaviour = hl::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
    driver->body.LimitAngle = kMaxRoll;

    // The touch field over the whole screen, with a hint while nobody drags.
    hl::GameObject* canvas = ui::MakeCanvas("LabCanvas");
    hl::GameObject* field = ui::MakeScreen("TouchField", &canvas->GetTransform());
    auto* touch = field->AddComponent<FixedTouchField>();
    hl::Text* hint = ui::MakeLabel("DragHint", &canvas->GetTransform(), {0.5f, 0.2f}, {0.0f, 0.0f}, {1000.0f, 120.0f},
                                   "Drag left and right to lean", 56, true);
    touch->helpObj = &hint->GetGameObject();
    ui::MakeLabel("LabKeys", &canvas->GetTransform(), {0.5f, 0.95f}, {0.0f, 0.0f}, {1040.0f, 100.0f},
                  "F fall   J jump   R restart   0 near the end   V side view", 40);
}

}  // namespace content
