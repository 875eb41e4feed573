#include "content/scenes/World.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/assets/LowPolyMesh.h"
#include "content/assets/SkyLook.h"
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace content {

namespace {

using hl::Color;
using hl::Vec3;

// --- look ----------------------------------------------------------------------------------------
constexpr Color kAmbient{0.42f, 0.45f, 0.52f, 1.0f};
constexpr Color kSunColor{1.0f, 0.96f, 0.88f, 1.0f};
constexpr float kSunIntensity = 0.85f;
constexpr Vec3 kSunEuler{48.0f, -35.0f, 0.0f};  // degrees: high, from behind the left shoulder

// --- decks and posts -----------------------------------------------------------------------------
constexpr Color kDeckWood{0.56f, 0.38f, 0.22f, 1.0f};
constexpr Color kBeamWood{0.40f, 0.27f, 0.16f, 1.0f};
constexpr Color kPostMetal{0.30f, 0.31f, 0.34f, 1.0f};
constexpr float kPostHeight = 0.8f;
constexpr float kPostRadius = 0.06f;
constexpr float kPostSideOffset = 0.55f;  // either side of the rope
constexpr float kOverhang = 1.5f;         // how far a deck reaches past its pillar's edge

// --- rock pillars --------------------------------------------------------------------------------
constexpr Color kRock{0.47f, 0.44f, 0.41f, 1.0f};
constexpr Color kRockDark{0.33f, 0.31f, 0.30f, 1.0f};
constexpr float kPillarRadius = 4.3f;  // slim enough for the valley to show around the far one
constexpr int kPillarSegments = 14;
constexpr int kPillarRings = 9;
constexpr float kPillarHaze = 0.75f;  // share of the haze's colour on the rock at the valley floor
constexpr float kPillarTopY = world::kPlatformTopY - world::kPlatformThickness - 0.5f;  // under the beams

// --- valley --------------------------------------------------------------------------------------
constexpr Color kGrass{0.36f, 0.50f, 0.28f, 1.0f};
constexpr Color kGrassHigh{0.50f, 0.55f, 0.34f, 1.0f};
constexpr float kGroundSize = 1400.0f;
constexpr int kGroundCells = 56;
constexpr int kGroundPatchCells = 8;  // a patch of the floor is this many cells square
static_assert(kGroundCells % kGroundPatchCells == 0, "the floor is made of whole patches");
constexpr float kHillHeight = 14.0f;

// --- mountains, trees, clouds --------------------------------------------------------------------
constexpr Color kMountain{0.46f, 0.52f, 0.62f, 1.0f};
constexpr Color kSnow{0.93f, 0.95f, 0.98f, 1.0f};
constexpr int kMountainCount = 11;
constexpr Color kPine{0.18f, 0.36f, 0.22f, 1.0f};
constexpr Color kTrunk{0.35f, 0.24f, 0.15f, 1.0f};
constexpr Color kCloudBase{0.86f, 0.89f, 0.93f, 0.8f};  // a cloud's shaded base
constexpr Color kCloud{1.0f, 1.0f, 1.0f, 0.7f};         // its lit puffs
constexpr std::uint32_t kCloudCount = 10;
constexpr std::uint32_t kLowClouds = 6;
constexpr std::uint32_t kPuffsPerCloud = 4;
// A puff's sphere: round enough at the distances clouds are seen from, with two fifths of the
// default sphere's triangles, which a software renderer pays for on every see-through puff of the sky.
constexpr int kPuffSegments = 16;
constexpr int kPuffRings = 10;

// Scenery is placed with its own hash, never the shared random generator, so building the world
// draws nothing from the game's seeded sequence.
float Hash01(std::uint32_t n) noexcept {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<float>(n & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float Hash01(std::uint32_t a, std::uint32_t b) noexcept { return Hash01(a * 73856093U ^ b * 19349663U); }

hl::GameObject* Box(const std::string& name, const Vec3& centre, const Vec3& size, const Color& color, hl::Transform* parent) {
    hl::GameObject* box = hl::Primitives::CreateObject(hl::PrimitiveType::Cube, name, hl::Material::Lit(color), parent);
    box->GetTransform().SetLocalPosition(centre);
    box->GetTransform().SetLocalScale(size);
    return box;
}

// An irregular rock column from the valley floor up to just under a deck: rings of jittered radius,
// narrowing a little toward the top, with a flat top.
hl::MeshPtr PillarMesh(std::uint32_t seed, float bottom, float top) {
    LowPolyMesh b("RockPillar");
    Vec3 ring[kPillarRings][kPillarSegments];
    for (int r = 0; r < kPillarRings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(kPillarRings - 1);
        const float y = bottom + (top - bottom) * t;
        const float taper = 1.25f - 0.3f * t;  // wider at the foot
        for (int s = 0; s < kPillarSegments; ++s) {
            const float a = static_cast<float>(s) / kPillarSegments * 2.0f * hl::Mathf::kPi;
            const float jitter = 0.82f + 0.3f * Hash01(seed + static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(s));
            // The top ring keeps its full radius so the deck's overhang stays as designed.
            const float radius = kPillarRadius * (r == kPillarRings - 1 ? 1.0f : taper * jitter);
            ring[r][s] = Vec3(std::sin(a) * radius, y, std::cos(a) * radius);
        }
    }
    for (int r = 0; r + 1 < kPillarRings; ++r) {
        for (int s = 0; s < kPillarSegments; ++s) {
            const int n = (s + 1) % kPillarSegments;
            const Vec3& a = ring[r][s];
            const Vec3& c = ring[r + 1][n];
            const Vec3 mid = (a + c) * 0.5f;
            const Color rock = Color::Lerp(kRockDark, kRock, 0.4f + 0.6f * Hash01(seed * 31u + static_cast<std::uint32_t>(r * 97 + s)));
            // The lower the face, the more of the valley's haze lies in front of it: the rock fades
            // into the air below the decks, which shows how far down the floor is.
            const float depth = 1.0f - (static_cast<float>(r) + 0.5f) / static_cast<float>(kPillarRings - 1);
            const Color color = Color::Lerp(rock, sky::kFogColor, kPillarHaze * depth * depth);
            b.Quad(ring[r][s], ring[r][n], ring[r + 1][n], ring[r + 1][s], color, Vec3(mid.x, 0.0f, mid.z));
        }
    }
    const Vec3 centre(0.0f, top, 0.0f);
    for (int s = 0; s < kPillarSegments; ++s) {
        b.Triangle(centre, ring[kPillarRings - 1][s], ring[kPillarRings - 1][(s + 1) % kPillarSegments], kRock, Vec3(0, 1, 0));
    }
    return b.Finish();
}

// A cone with a jittered rim and a snowy tip, for the far mountains and the pines.
hl::MeshPtr ConeMesh(const std::string& name, std::uint32_t seed, int segments, float jitter, const Color& body,
                     const Color& tip, float tipFraction) {
    LowPolyMesh b(name);
    const Vec3 apex(0.0f, 1.0f, 0.0f);
    for (int s = 0; s < segments; ++s) {
        auto rim = [&](int i) {
            const float a = static_cast<float>(i % segments) / static_cast<float>(segments) * 2.0f * hl::Mathf::kPi;
            const float r = 1.0f - jitter + 2.0f * jitter * Hash01(seed, static_cast<std::uint32_t>(i % segments));
            return Vec3(std::sin(a) * r, 0.0f, std::cos(a) * r);
        };
        const Vec3 p = rim(s), q = rim(s + 1);
        const Vec3 outward = (p + q) * 0.5f + Vec3(0.0f, 0.3f, 0.0f);
        if (tipFraction > 0.0f) {
            // The top part in the tip colour: split each face where the snow line runs.
            const Vec3 p2 = glm::mix(apex, p, tipFraction), q2 = glm::mix(apex, q, tipFraction);
            b.Triangle(apex, p2, q2, tip, outward);
            b.Quad(p2, q2, q, p, body, outward);
        } else {
            b.Triangle(apex, p, q, body, outward);
        }
    }
    return b.Finish();
}

// The valley floor: a grid with gentle hills, greener low and yellower high, in square patches of
// kGroundPatchCells cells, so that a camera draws only the patches in its view.
hl::MeshPtr GroundPatchMesh(int firstI, int firstJ) {
    LowPolyMesh b("Valley");
    auto height = [](float x, float z) {
        return kHillHeight * (0.5f * std::sin(x * 0.011f) * std::cos(z * 0.013f) + 0.3f * std::sin((x + z) * 0.023f) +
                              0.2f * std::cos(x * 0.041f - z * 0.017f));
    };
    const float cell = kGroundSize / kGroundCells;
    const float origin = -kGroundSize * 0.5f;
    for (int i = firstI; i < firstI + kGroundPatchCells; ++i) {
        for (int j = firstJ; j < firstJ + kGroundPatchCells; ++j) {
            const float x0 = origin + cell * static_cast<float>(i), x1 = x0 + cell;
            const float z0 = origin + cell * static_cast<float>(j), z1 = z0 + cell;
            const Vec3 a(x0, height(x0, z0), z0), c(x1, height(x1, z0), z0);
            const Vec3 d(x1, height(x1, z1), z1), e(x0, height(x0, z1), z1);
            const float h = ((a.y + d.y) * 0.5f / kHillHeight + 1.0f) * 0.5f;
            const Color color = Color::Lerp(kGrass, kGrassHigh, h + 0.15f * (Hash01(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)) - 0.5f));
            b.Quad(a, c, d, e, color, Vec3(0, 1, 0));
        }
    }
    return b.Finish();
}

// One deck with its beams and the two posts at the rope's end. `edgeZ` is the facing edge and
// `away` is +1 when the deck runs toward +z from it, -1 toward -z.
void BuildPlatform(const std::string& name, float edgeZ, float away, std::uint32_t seed, hl::Transform* parent) {
    using namespace world;
    hl::GameObject* platform = hl::GameObject::Create(name, parent);
    hl::Transform* root = &platform->GetTransform();
    const float centreZ = edgeZ + away * kPlatformLength * 0.5f;
    Box(name + "Deck", Vec3(0.0f, kPlatformTopY - kPlatformThickness * 0.5f, centreZ),
        Vec3(kPlatformWidth, kPlatformThickness, kPlatformLength), kDeckWood, root);
    for (float x : {-kPlatformWidth * 0.4f, kPlatformWidth * 0.4f}) {
        Box(name + "Beam", Vec3(x, kPlatformTopY - kPlatformThickness - 0.25f, centreZ), Vec3(0.3f, 0.5f, kPlatformLength),
            kBeamWood, root);
    }
    for (float side : {-1.0f, 1.0f}) {
        hl::GameObject* post = hl::Primitives::CreateObject(hl::PrimitiveType::Cylinder, name + "Post",
                                                            hl::Material::Lit(kPostMetal), root);
        // The unit cylinder is 2 tall and 1 across.
        post->GetTransform().SetLocalPosition(Vec3(side * kPostSideOffset, kPlatformTopY + kPostHeight * 0.5f, edgeZ + away * 0.2f));
        post->GetTransform().SetLocalScale(Vec3(kPostRadius * 2.0f, kPostHeight * 0.5f, kPostRadius * 2.0f));
    }

    // The rock under it: its near edge sits kOverhang back from the deck's facing edge.
    hl::GameObject* pillar = MeshPart(name + "Pillar", PillarMesh(seed, kGroundY - 5.0f, kPillarTopY), root);
    pillar->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, edgeZ + away * (kOverhang + kPillarRadius)));

    // A few pines on the rock behind the deck.
    const hl::MeshPtr pine = ConeMesh("Pine", seed + 7, 7, 0.1f, kPine, kPine, 0.0f);
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Round the back of the rock, beside and behind the deck.
        const float a = (Hash01(seed, i * 3u) - 0.5f) * 2.2f;
        const float rim = kPillarRadius * (0.55f + 0.3f * Hash01(seed, i * 3u + 1));
        const float x = std::sin(a) * rim + (std::sin(a) >= 0.0f ? 1.0f : -1.0f) * (kPlatformWidth * 0.5f + 0.6f);
        const float z = edgeZ + away * (kOverhang + kPillarRadius + std::cos(a) * rim);
        const float h = 4.0f + 3.0f * Hash01(seed, i * 3u + 2);
        const float ground = kPillarTopY;
        hl::GameObject* tree = MeshPart(name + "Pine", pine, root);
        tree->GetTransform().SetLocalPosition(Vec3(x, ground + 0.8f, z));
        tree->GetTransform().SetLocalScale(Vec3(h * 0.28f, h, h * 0.28f));
        hl::GameObject* trunk = hl::Primitives::CreateObject(hl::PrimitiveType::Cylinder, name + "Trunk",
                                                             hl::Material::Lit(kTrunk), root);
        trunk->GetTransform().SetLocalPosition(Vec3(x, ground + 0.4f, z));
        trunk->GetTransform().SetLocalScale(Vec3(0.3f, 0.45f, 0.3f));
    }
}

}  // namespace

hl::GameObject* BuildGameplayWorld() {
    using namespace world;
    sky::Apply(kAmbient, kFogDensity);
    hl::GameObject* world = hl::GameObject::Create("World");
    hl::Transform* root = &world->GetTransform();

    hl::GameObject* sun = hl::GameObject::Create("Sun", root);
    sun->GetTransform().SetLocalEulerAngles(kSunEuler);
    auto* light = sun->AddComponent<hl::Light>();
    light->color = kSunColor;
    light->intensity = kSunIntensity;

    BuildPlatform("StartPlatform", kStartPlatformEdgeZ, -1.0f, 11u, root);
    BuildPlatform("FarPlatform", kFarPlatformEdgeZ, 1.0f, 23u, root);

    hl::GameObject* ground = hl::GameObject::Create("Valley", root);
    ground->GetTransform().SetLocalPosition(Vec3(0.0f, kGroundY, kRopeSpan * 0.5f));
    for (int i = 0; i < kGroundCells; i += kGroundPatchCells) {
        for (int j = 0; j < kGroundCells; j += kGroundPatchCells) {
            MeshPart("ValleyPatch", GroundPatchMesh(i, j), &ground->GetTransform());
        }
    }

    // Mountains in a wide ring, none straight ahead of the rope where they would hide the far deck.
    for (int i = 0; i < kMountainCount; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float angle = (static_cast<float>(i) + 0.5f * Hash01(n, 1u)) / kMountainCount * 2.0f * hl::Mathf::kPi;
        const float distance = 420.0f + 260.0f * Hash01(n, 2u);
        const float height = 130.0f + 150.0f * Hash01(n, 3u);
        const float width = height * (1.1f + 0.6f * Hash01(n, 4u));
        hl::GameObject* mountain = MeshPart("Mountain", ConeMesh("Mountain", 100u + n, 9, 0.18f, kMountain, kSnow, 0.22f), root);
        mountain->GetTransform().SetLocalPosition(Vec3(std::sin(angle) * distance, kGroundY - 5.0f, kRopeSpan * 0.5f + std::cos(angle) * distance));
        mountain->GetTransform().SetLocalScale(Vec3(width, height, width));
    }

    // Clouds in two layers, each a cluster of soft see-through puffs: one deep in the gorge, some
    // thirty units under the decks and beyond the far rock, where the view along the rope looks
    // down past it; one far out in the sky round the valley.
    const hl::MeshPtr puffMesh = hl::Primitives::Sphere(kPuffSegments, kPuffRings);
    for (std::uint32_t i = 0; i < kCloudCount; ++i) {
        const bool low = i < kLowClouds;
        const float side = (i % 2 == 0 ? -1.0f : 1.0f);
        const Vec3 at = low ? Vec3(side * (7.0f + 20.0f * Hash01(i, 5u)), -14.0f + 8.0f * Hash01(i, 6u), 48.0f + 50.0f * Hash01(i, 7u))
                            : Vec3(side * (60.0f + 120.0f * Hash01(i, 5u)), 35.0f + 30.0f * Hash01(i, 6u), 80.0f + 220.0f * Hash01(i, 7u));
        const float scale = low ? 1.0f : 3.0f;
        hl::GameObject* cloud = hl::GameObject::Create("Cloud", root);
        cloud->GetTransform().SetLocalPosition(at);
        for (std::uint32_t k = 0; k < kPuffsPerCloud; ++k) {
            const std::uint32_t n = i * 16u + k;
            hl::GameObject* puff = MeshPart("CloudPuff", puffMesh, &cloud->GetTransform(),
                                            hl::Material::Transparent(k == 0 ? kCloudBase : kCloud));
            // The first puff is the cloud's flat grey base; the others heap up over it.
            const float along = (static_cast<float>(k) - 0.5f * static_cast<float>(kPuffsPerCloud - 1)) * 4.5f;
            const Vec3 offset = k == 0 ? Vec3(0.0f, -0.8f, 0.0f) : Vec3(along, 0.6f + 1.6f * Hash01(n, 8u), 3.0f * (Hash01(n, 9u) - 0.5f));
            const Vec3 size = k == 0 ? Vec3(22.0f, 3.0f, 11.0f)
                                     : Vec3(7.0f + 4.0f * Hash01(n, 10u), 5.0f + 3.0f * Hash01(n, 11u), 7.0f + 3.0f * Hash01(n, 12u));
            puff->GetTransform().SetLocalPosition(offset * scale);
            puff->GetTransform().SetLocalScale(size * scale);
        }
    }
    return world;
}

hl::GameObject* BuildDefaultCamera() {
    using namespace world;
    if (hl::GameObject* existing = hl::GameObject::FindWithTag("MainCamera")) return existing;
    hl::GameObject* object = hl::GameObject::Create("Main Camera");
    object->tag = "MainCamera";
    auto* camera = object->AddComponent<hl::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 1500.0f;
    camera->clearMode = hl::Camera::ClearMode::Sky;
    const Vec3 eye(0.0f, kPlatformTopY + kCameraEyeHeight, kStartPlatformEdgeZ - kCameraBehindEdge);
    object->GetTransform().SetPosition(eye);
    // Aim at the far deck's edge, a little below the eye: the rope runs down the middle of the view.
    object->GetTransform().LookAt(FarAnchor() + Vec3(0.0f, -1.5f, 0.0f));
    return object;
}

}  // namespace content
