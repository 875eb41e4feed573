#pragma once

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {
class GameObject;
}

namespace content {

// The gameplay scene's scenery: two wooden platforms on rock pillars facing each other along world
// +z across a gorge, the ground far below in the fog, mountains on the horizon, a few clouds under
// the rope and the sky. Everything is built from primitive or generated meshes.
//
// The slackline hangs between the platforms' facing edges, at deck height, along x = 0.
namespace world {

// --- platforms (world units) ---
inline constexpr float kPlatformTopY = 20.0f;        // top of both decks
inline constexpr float kStartPlatformEdgeZ = 0.0f;   // the start deck ends here, facing +z
inline constexpr float kFarPlatformEdgeZ = 30.0f;    // the far deck begins here, facing -z
inline constexpr float kPlatformWidth = 4.0f;        // along x, centred on x = 0
inline constexpr float kPlatformLength = 8.0f;       // along z, away from the gap
inline constexpr float kPlatformThickness = 0.4f;
inline constexpr float kRopeSpan = kFarPlatformEdgeZ - kStartPlatformEdgeZ;

// Where the rope's ends sit: the middle of each facing edge, on the deck.
[[nodiscard]] inline hl::Vec3 StartAnchor() noexcept { return {0.0f, kPlatformTopY, kStartPlatformEdgeZ}; }
[[nodiscard]] inline hl::Vec3 FarAnchor() noexcept { return {0.0f, kPlatformTopY, kFarPlatformEdgeZ}; }

// --- surroundings ---
inline constexpr float kGroundY = -40.0f;  // the valley floor, 60 units below the decks

// --- haze: the sky's fog colour (content/assets/SkyLook.h) at this density ---
inline constexpr float kFogDensity = 0.0075f;  // about half gone at 110 units

// --- default camera: behind the start deck at eye height, looking along the rope ---
inline constexpr float kCameraBehindEdge = 7.0f;  // units back from the start edge
inline constexpr float kCameraEyeHeight = 2.6f;   // above the deck
inline constexpr float kCameraFieldOfView = 60.0f;

}  // namespace world

// Builds the scenery under one root object ("World") and sets the scene's sky, fog and ambient
// light (the mini-games later apply their own fog over it). Returns the root.
hl::GameObject* BuildGameplayWorld();

// A camera tagged "MainCamera" at the start deck looking along the rope toward the far deck, unless
// an object tagged "MainCamera" already exists (then nothing is made and that object is returned).
hl::GameObject* BuildDefaultCamera();

}  // namespace content
