#pragma once

#include "content/scenes/World.h"
#include "platform/math/Math.h"

namespace hl {
class Transform;
}
class CameraAdapter;

namespace content {

// The camera zones of the slackline course, as the scene holds them. Values are grouped by zone.
namespace zones {

// --- rope start: where the walker leaves the start deck for the rope ---
// The zone's pose is the view it cuts to: off to the right of the start edge and above it, looking
// down along the rope toward the far deck, so the first steps onto the webbing read from the side.
inline constexpr hl::Vec3 kRopeStartViewOffset{2.5f, 2.2f, -5.5f};  // from the start anchor
inline constexpr hl::Vec3 kRopeStartViewAim{0.0f, 0.8f, 4.0f};       // from the start anchor
// Its trigger volume spans the deck's last metres and the rope's first, from the feet to above the
// head; it is a box in the zone's (the view's) own frame, centred over the start edge.
inline constexpr float kRopeStartBack = 2.5f;   // units of deck before the start edge
inline constexpr float kRopeStartAhead = 2.5f;  // units of rope past it
inline constexpr float kRopeStartHeight = 3.0f;
inline constexpr float kRopeStartWidth = 4.0f;

}  // namespace zones

// The zones under `parent` (the slackline level, so they exist only while it is played):
//   "RopeStartZone": when the walker (tagged "Player") steps onto the rope, the camera cuts to the
//   zone's view and holds it; once the walker is past the zone's end the camera glides back to its
//   default pose.
// NOTE: a trigger zone never ends the camera's slackline follow, which has the last word in each
// frame while it runs; the zone shows while that follow is off.
// Returns the rope-start zone.
CameraAdapter* BuildCameraZones(hl::Transform* parent);

}  // namespace content
