/*
 * Turns each hurdle kind into a template that pairs a name with a build function taking a parent.
 * A build function makes a root at the hanging point, hangs mesh parts under it and adds a child
 * trigger that carries the tag. The four obstacles share BuildObstacle, while the glass and the
 * boost are put together by hand because their parts are grouped differently. All of them draw on
 * a single set of meshes, built on first use and kept from then on, so building another copy adds
 * objects but no geometry.
 */
#include "content/scenes/ZiplineHurdles.h"

#include <cmath>
#include <string>
#include <utility>

#include "content/assets/LowPolyMesh.h"
#include "platform/math/Gradient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "zipline/HungHurdle.h"
#include "zipline/Smashable.h"

namespace content {

namespace {

using hl::Color;
using hl::Vec3;
using namespace hurdles;

constexpr float kHangerRadius = 0.025f;
// Upper limit on the pieces one hurdle can have in the air at once.
constexpr int kPiecesCapacity = 48;

// A short burst of pieces flying off and falling, in two colours, born where the collider is.
hl::ParticleSystem* AddPieces(hl::GameObject& on, const Color& a, const Color& b, float size) {
    auto* pieces = on.AddComponent<hl::ParticleSystem>();
    // With no looping, no start on awake and a zero emission rate further down, the system stays
    // silent until something triggers the burst.
    pieces->looping = false;
    pieces->playOnAwake = false;
    pieces->duration = 1.0f;
    pieces->startLifetime = {0.7f, 1.3f};
    pieces->startSpeed = {2.0f, 5.5f};
    // Pieces range from half of size up to size, so an obstacle's 0.18 gives 0.09 to 0.18.
    pieces->startSize = {size * 0.5f, size};
    pieces->startRotation = {0.0f, 360.0f};
    pieces->angularVelocity = {-360.0f, 360.0f};
    pieces->startColorRandom = hl::Gradient::TwoColor(a, b);
    // The colour keys stay white and only alpha changes: full until 0.7 of a piece's life, then
    // fading to nothing at its end.
    pieces->colorOverLifetime = hl::Gradient({{Color::kWhite, 0.0f}, {Color::kWhite, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
    pieces->gravityModifier = 1.0f;
    pieces->drag = 0.4f;
    // World space leaves flying pieces where they were thrown instead of swinging along with the
    // hurdle they came from.
    pieces->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    pieces->shape.type = hl::ParticleSystem::ShapeType::Sphere;
    pieces->shape.radius = 0.35f;
    pieces->emission.rateOverTime = 0.0f;
    pieces->maxParticles = kPiecesCapacity;
    return pieces;
}

// The root at the hanging point, with its hurdle component.
hl::GameObject* Root(const std::string& name, bool isBoost, bool canSwitch, hl::Transform* parent) {
    hl::GameObject* root = hl::GameObject::Create(name, parent);
    auto* hung = root->AddComponent<HungHurdle>();
    // Only the boost sets IsBoost, and only the glass clears canSwitch.
    hung->IsBoost = isBoost;
    hung->canSwitch = canSwitch;
    return root;
}

// The trigger the rider touches: tagged, placed at `centre`, bursting its body when smashed.
hl::GameObject* Hit(hl::GameObject& root, const char* tag, const Vec3& centre, hl::GameObject* body, bool glass,
                    const Color& a, const Color& b) {
    hl::GameObject* hit = hl::GameObject::Create("Hit", &root.GetTransform());
    hit->tag = tag;
    hit->GetTransform().SetLocalPosition(centre);
    auto* smash = hit->AddComponent<Smashable>();
    // Obstacles get this set and glass gets it cleared, so the glass flag alone decides which rule
    // a trigger follows.
    smash->onlyWhileBoosting = !glass;
    smash->visual = body;
    // The pieces live on the trigger object rather than on the body, so the burst does not depend
    // on the body still being there.
    smash->pieces = AddPieces(*hit, a, b, glass ? 0.14f : 0.18f);
    return hit;
}

void AddBox(hl::GameObject& on, const Vec3& size) {
    // No offset is given, so the object's own position places the trigger; Hit must have put it at
    // the middle of the body.
    auto* box = on.AddComponent<hl::BoxCollider>(size);
    box->SetTrigger(true);
}

void AddSphere(hl::GameObject& on, float radius) {
    auto* sphere = on.AddComponent<hl::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(true);
}

// --- meshes, built once and shared by every copy ------------------------------------------------------

struct Meshes {
    // Meshes are modelled with the hanging point at the origin, so they go under the root without
    // an offset. boostCore and boostHalo are the exception: they are modelled around their own
    // centre, because they hang under a trigger that already sits at kBoostCentre.
    hl::MeshPtr logHanger, log, crateHanger, crate, beamHanger, beam, ballHanger, ball, paneFrame, pane, boostHanger,
        boostCore, boostHalo;
};

// The little clamp that holds a hanger on the line.
void ClampOn(LowPolyMesh& m) {
    m.Box(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.14f, 0.1f, 0.22f), kIron);
}

Meshes BuildMeshes() {
    // Hangers and bodies are separate meshes so that a body can go while its rope and clamp stay
    // on the line.
    Meshes k;
    {
        LowPolyMesh m("LogHanger");
        ClampOn(m);
        m.Box(Vec3(0.0f, -0.06f, 0.0f), Vec3(1.3f, 0.06f, 0.08f), kWoodDark);
        // The ropes end at the top of the log: -1.55 + 0.17 = -1.38.
        for (float x : {-0.6f, 0.6f}) m.Prism(Vec3(x, -0.06f, 0.0f), Vec3(x, -kLogDepth + kLogRadius, 0.0f), kHangerRadius, kHangerRadius, 5, kRopeTan);
        k.logHanger = m.Finish();
    }
    {
        LowPolyMesh m("Log");
        const float h = kLogLength * 0.5f;
        m.Prism(Vec3(-h, -kLogDepth, 0.0f), Vec3(h, -kLogDepth, 0.0f), kLogRadius, kLogRadius * 0.92f, 8, kWood);
        // Darker end caps, starting just past the log's end faces (0.9045 against 0.9) so the
        // surfaces do not coincide. Scaling x by its own sign pushes both caps outwards.
        for (float x : {-h, h}) m.Prism(Vec3(x * 1.005f, -kLogDepth, 0.0f), Vec3(x * 1.02f, -kLogDepth, 0.0f), kLogRadius * 0.8f, kLogRadius * 0.8f, 8, kWoodDark);
        // A stub of a branch so that it reads as a log, not a pipe.
        m.Prism(Vec3(0.3f, -kLogDepth + 0.1f, 0.0f), Vec3(0.45f, -kLogDepth + 0.35f, 0.05f), 0.05f, 0.02f, 5, kWood);
        k.log = m.Finish();
    }
    {
        LowPolyMesh m("CrateHanger");
        ClampOn(m);
        // The rope slants from the clamp to the middle of the crate's top, at x 0.5 and y -1.45 +
        // 0.45 = -1.0.
        m.Prism(Vec3(0.0f, -0.05f, 0.0f), Vec3(kCrateCentre.x, kCrateCentre.y + kCrateSide * 0.5f, 0.0f), kHangerRadius, kHangerRadius, 5, kRopeTan);
        k.crateHanger = m.Finish();
    }
    {
        LowPolyMesh m("Crate");
        const float s = kCrateSide;
        // The core is a little smaller than the crate so the planks stand out: its faces lie 0.432
        // from the centre, while the planks are centred at 0.45 and reach 0.5.
        m.Box(kCrateCentre, Vec3(s * 0.96f), kWood);
        // Dark edge planks and a cross on the two faces the rider sees.
        for (float y : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) m.Box(kCrateCentre + Vec3(0.0f, y * s, z * s), Vec3(s, 0.1f, 0.1f), kWoodDark);
        }
        for (float x : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) m.Box(kCrateCentre + Vec3(x * s, 0.0f, z * s), Vec3(0.1f, s, 0.1f), kWoodDark);
        }
        for (float z : {-0.5f, 0.5f}) {
            for (float turn : {45.0f, -45.0f}) {
                // Each diagonal is 1.17 long against a face diagonal of about 1.27, so its ends
                // stop among the edge planks instead of poking past the corners.
                m.Box(kCrateCentre + Vec3(0.0f, 0.0f, z * s), Vec3(s * 1.3f, 0.09f, 0.04f), kWoodDark,
                      hl::Quaternion::Euler(0.0f, 0.0f, turn));
            }
        }
        k.crate = m.Finish();
    }
    {
        LowPolyMesh m("BeamHanger");
        ClampOn(m);
        m.Prism(Vec3(0.0f, -0.05f, 0.0f), Vec3(0.0f, -kBeamTop, 0.0f), 0.03f, 0.03f, 4, kIron);
        k.beamHanger = m.Finish();
    }
    {
        LowPolyMesh m("Beam");
        constexpr int kStripes = 5;
        // Five stripes share the beam's 1.5 height, 0.3 each. The first is centred at -1.05 and
        // the last at -2.25, and the odd count puts red at both ends.
        const float step = (kBeamBottom - kBeamTop) / kStripes;
        for (int i = 0; i < kStripes; ++i) {
            const float y = -kBeamTop - step * (static_cast<float>(i) + 0.5f);
            m.Box(Vec3(0.0f, y, 0.0f), Vec3(kBeamSize.x, step, kBeamSize.z), i % 2 == 0 ? kStripeRed : kStripeWhite);
        }
        k.beam = m.Finish();
    }
    {
        LowPolyMesh m("BallHanger");
        ClampOn(m);
        m.Prism(Vec3(0.0f, -0.05f, 0.0f), kBallCentre + Vec3(0.0f, kBallRadius, 0.0f), 0.03f, 0.03f, 4, kIron);
        k.ballHanger = m.Finish();
    }
    {
        LowPolyMesh m("SpikedBall");
        m.Ellipsoid(kBallCentre, Vec3(kBallRadius), 10, 7, kIron);
        // Spikes out along the twelve directions of an icosahedron's vertices.
        const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
        // The golden ratio g places these corners; they are not unit length, hence the normalising
        // below.
        const Vec3 dirs[] = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                             {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
        for (const Vec3& d : dirs) {
            const Vec3 n = hl::Mathf::Normalize(d);
            // Each spike starts inside the ball, at 0.357 of its 0.42 radius, so no gap shows at
            // the flat facets, and its tip reaches 0.62.
            m.Prism(kBallCentre + n * (kBallRadius * 0.85f), kBallCentre + n * (kBallRadius + 0.2f), 0.07f, 0.005f, 5, kSpike);
        }
        k.ball = m.Finish();
    }
    {
        LowPolyMesh m("PaneFrame");
        ClampOn(m);
        const float top = kPaneCentre.y + kPaneSize.y * 0.5f;
        // The wires fan out from 0.12 either side of the clamp to 0.6 at the pane's top edge, y
        // -1.35 + 0.85 = -0.5.
        for (float x : {-0.6f, 0.6f}) m.Prism(Vec3(x * 0.2f, -0.05f, 0.0f), Vec3(x, top, 0.0f), 0.012f, 0.012f, 4, kIron);
        m.Box(Vec3(0.0f, top, 0.0f), Vec3(kPaneSize.x + 0.08f, 0.07f, 0.09f), kGlassFrame);
        k.paneFrame = m.Finish();
    }
    {
        LowPolyMesh m("Pane");
        // Left white because the tint and transparency come from the material BuildGlass passes
        // in.
        m.Box(kPaneCentre, kPaneSize, Color::kWhite);
        k.pane = m.Finish();
    }
    {
        LowPolyMesh m("BoostHanger");
        ClampOn(m);
        // The wire stops at y -0.688, just above the halo, whose top is at -0.72.
        m.Prism(Vec3(0.0f, -0.05f, 0.0f), kBoostCentre + Vec3(0.0f, kBoostRadius * 1.6f, 0.0f), 0.012f, 0.012f, 4, kBoostRing);
        k.boostHanger = m.Finish();
    }
    {
        LowPolyMesh m("BoostCore");
        // A bolt-like star: a ball with six short points, all glowing.
        m.Ellipsoid(Vec3(0.0f), Vec3(kBoostRadius * 0.7f), 8, 6, kBoostGlow);
        for (int i = 0; i < 6; ++i) {
            // Points are 60 degrees apart in the plane facing along the line. Sine on x and cosine
            // on y make the first one point straight up.
            const float a = static_cast<float>(i) / 6.0f * 2.0f * hl::Mathf::kPi;
            const Vec3 d(std::sin(a), std::cos(a), 0.0f);
            m.Prism(d * (kBoostRadius * 0.5f), d * (kBoostRadius * 1.25f), 0.09f, 0.005f, 4, kBoostGlow);
        }
        k.boostCore = m.Finish();
    }
    {
        LowPolyMesh m("BoostHalo");
        m.Ellipsoid(Vec3(0.0f), Vec3(kBoostRadius * 1.5f), 10, 7, Color::kWhite);
        k.boostHalo = m.Finish();
    }
    return k;
}

const Meshes& SharedMeshes() {
    // A local static is initialised once, on the first call, and lives until the program ends, so
    // the returned reference stays valid.
    static const Meshes meshes = BuildMeshes();
    return meshes;
}

// --- templates ---------------------------------------------------------------------------------------

hl::GameObject* BuildObstacle(const char* name, const hl::MeshPtr& hanger, const hl::MeshPtr& body, const Vec3& centre,
                              const Color& a, const Color& b, hl::Transform* parent,
                              void (*addShape)(hl::GameObject&)) {
    // The centre passed in must match where the body mesh was modelled, since the trigger is
    // placed from it independently of the mesh.
    hl::GameObject* root = Root(name, false, true, parent);
    MeshPart("Hanger", hanger, &root->GetTransform());
    hl::GameObject* shown = MeshPart("Body", body, &root->GetTransform());
    hl::GameObject* hit = Hit(*root, "Hurdle", centre, shown, false, a, b);
    // A plain function pointer, so the lambdas passed here cannot capture anything; they read only
    // namespace constants.
    addShape(*hit);
    return root;
}

hl::GameObject* BuildLog(hl::Transform* parent) {
    const Meshes& k = SharedMeshes();
    // The box covers the trunk alone, 1.8 by 0.34 by 0.34; the branch stub sticks out above it.
    return BuildObstacle("Log", k.logHanger, k.log, Vec3(0.0f, -kLogDepth, 0.0f), kWood, kWoodDark, parent,
                         [](hl::GameObject& hit) { AddBox(hit, Vec3(kLogLength, 2.0f * kLogRadius, 2.0f * kLogRadius)); });
}

hl::GameObject* BuildCrate(hl::Transform* parent) {
    const Meshes& k = SharedMeshes();
    return BuildObstacle("Crate", k.crateHanger, k.crate, kCrateCentre, kWood, kWoodDark, parent,
                         [](hl::GameObject& hit) { AddBox(hit, Vec3(kCrateSide)); });
}

hl::GameObject* BuildBeam(hl::Transform* parent) {
    const Meshes& k = SharedMeshes();
    // The middle of the striped span: -(0.9 + 2.4) / 2 = -1.65.
    return BuildObstacle("Beam", k.beamHanger, k.beam, Vec3(0.0f, -(kBeamTop + kBeamBottom) * 0.5f, 0.0f), kStripeRed,
                         kStripeWhite, parent, [](hl::GameObject& hit) { AddBox(hit, kBeamSize); });
}

hl::GameObject* BuildSpikedBall(hl::Transform* parent) {
    const Meshes& k = SharedMeshes();
    // The trigger is the ball without its spikes, whose tips reach 0.2 beyond it.
    return BuildObstacle("SpikedBall", k.ballHanger, k.ball, kBallCentre, kIron, kSpike, parent,
                         [](hl::GameObject& hit) { AddSphere(hit, kBallRadius); });
}

hl::GameObject* BuildGlass(hl::Transform* parent) {
    const Meshes& k = SharedMeshes();
    hl::GameObject* root = Root("Glass", false, false, parent);
    // The frame and its wires go with the pane when it is smashed: one object holds them all.
    hl::GameObject* shown = hl::GameObject::Create("Shown", &root->GetTransform());
    MeshPart("Frame", k.paneFrame, &shown->GetTransform());
    hl::Material glass = hl::Material::Transparent(kGlass);
    glass.doubleSided = true;
    glass.emission = Color{0.05f, 0.08f, 0.10f, 1.0f};
    MeshPart("Pane", k.pane, &shown->GetTransform(), glass);
    hl::GameObject* hit = Hit(*root, "Normal", kPaneCentre, shown, true, Color{0.75f, 0.92f, 1.0f, 0.9f},
                              Color{1.0f, 1.0f, 1.0f, 0.8f});
    // At 0.3 deep against the pane's 0.05, the trigger reaches 0.15 to either side, so contact
    // begins before the rider is level with the glass.
    AddBox(*hit, Vec3(kPaneSize.x, kPaneSize.y, kPaneHitDepth));
    return root;
}

hl::GameObject* BuildBoost(hl::Transform* parent) {
    const Meshes& k = SharedMeshes();
    hl::GameObject* root = Root("Boost", true, true, parent);
    // The hanger belongs to the root, so it stays on the line after the pick-up is gone.
    MeshPart("Hanger", k.boostHanger, &root->GetTransform());
    // Everything that shows the pick-up sits on its trigger, which the rider's handler destroys.
    hl::GameObject* hit = hl::GameObject::Create("Hit", &root->GetTransform());
    hit->tag = "Boost";
    hit->GetTransform().SetLocalPosition(kBoostCentre);
    AddSphere(*hit, kBoostHitRadius);
    hl::Material core = hl::Material::Unlit(Color::kWhite);
    core.emission = Color{0.25f, 0.18f, 0.02f, 1.0f};
    MeshPart("Core", k.boostCore, &hit->GetTransform(), core);
    MeshPart("Halo", k.boostHalo, &hit->GetTransform(), hl::Material::Transparent(Color{1.0f, 0.85f, 0.3f, 0.25f}, false));
    auto* sparkle = hit->AddComponent<hl::ParticleSystem>();
    sparkle->startLifetime = {0.4f, 0.8f};
    sparkle->startSpeed = {0.3f, 0.8f};
    sparkle->startSize = {0.04f, 0.09f};
    sparkle->startColor = kBoostGlow;
    sparkle->colorOverLifetime = hl::Gradient({{Color::kWhite, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    sparkle->shape.type = hl::ParticleSystem::ShapeType::Sphere;
    sparkle->shape.radius = kBoostRadius;
    sparkle->emission.rateOverTime = 14.0f;
    // Enough room for the steady stream: 14 a second living at most 0.8 seconds is about 11 alive
    // at once.
    sparkle->maxParticles = 16;
    return root;
}

}  // namespace

hl::Prefab HurdleTemplate(hurdles::Kind kind) {
    switch (kind) {
        case Kind::Log: return hl::Prefab("Log", BuildLog);
        case Kind::Crate: return hl::Prefab("Crate", BuildCrate);
        case Kind::Beam: return hl::Prefab("Beam", BuildBeam);
        case Kind::SpikedBall: return hl::Prefab("SpikedBall", BuildSpikedBall);
        case Kind::Glass: return hl::Prefab("Glass", BuildGlass);
        case Kind::Boost:
        // Boost and Count leave the switch for the return below, which also catches values outside
        // the enum, so every call yields a template.
        case Kind::Count: break;
    }
    return hl::Prefab("Boost", BuildBoost);
}

std::vector<hl::Prefab> HurdleTemplates() {
    std::vector<hl::Prefab> all;
    // Walking the enum from zero keeps each template's index equal to its kind, with the boost
    // last at index 5. A new kind needs its place before Count and its own case above, or it comes
    // out as a boost.
    for (int i = 0; i < kKindCount; ++i) all.push_back(HurdleTemplate(static_cast<Kind>(i)));
    return all;
}

}  // namespace content
