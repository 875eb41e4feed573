#pragma once

#include <array>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "shell/input/FixedTouchField.h"

namespace hl {
class Transform;
}
class LevelProperties;
class ZipLine_miniGame;
class ZiplinePlayer;

namespace content {

// The zipline level of the gameplay scene: a chain of six lines strung between steel gantries down
// the valley to the left of the slackline, a tutorial line over the first one, the rider under its
// trolley, the hurdles, the finish deck, the camera rig and the in-run panel.
namespace zipline_course {

// --- the chain (world units). The first line (and the tutorial line over it) starts at kStart;
// each line ends kSpans[i] further on, where the next begins. ---
inline constexpr hl::Vec3 kStart{-14.0f, 27.0f, -3.0f};
inline constexpr int kLineCount = 6;
inline constexpr std::array<hl::Vec3, kLineCount> kSpans{{{1.2f, -2.2f, 26.0f},
                                                          {-1.6f, -2.4f, 26.0f},
                                                          {2.0f, -2.6f, 26.0f},
                                                          {-1.4f, -2.4f, 26.0f},
                                                          {1.2f, -2.6f, 26.0f},
                                                          {-1.5f, -2.3f, 26.0f}}};
// Where line i begins (i = kLineCount: the end of the last line).
[[nodiscard]] hl::Vec3 Junction(int i) noexcept;

// --- a line ---
inline constexpr float kLineRadius = 0.035f;
inline constexpr int kLineSides = 6;
inline constexpr int kLineRings = 48;
inline constexpr hl::Color kLineColor{0.96f, 0.55f, 0.12f, 1.0f};  // the game's orange
inline constexpr float kRestHandleDrop = 0.5f;  // the handles a third along, this far down: a slight sag
inline constexpr float kMidPointOffset = -0.45f;  // the mid point this far under the trolley: the dip
inline constexpr int kLeanPerShift = 250;      // degrees of tilt per unit of sideways bow
inline constexpr float kBlendAtRest = 11.0f;    // the rider rides the curve, never blended onto it

// --- the hurdles: fractions of each line where its spawner hangs one ---
inline constexpr std::array<float, 3> kHurdleAt{0.32f, 0.56f, 0.8f};

// --- the rider ---
inline constexpr float kRideSpeed = 10.0f;          // hundredths of a line per second: 10 s a line
inline constexpr hl::Vec2 kSpeedClamp{2.0f, 30.0f};  // a boost (3 x) just fits; a zone stop creeps at 2
inline constexpr float kTiltForce = 1.0f;           // lean per second back to the centre
// A drag of a third of the screen's shorter side leans all the way.
inline constexpr float kFullLeanDrag = FixedTouchField::kReferenceShortSide / 3.0f;
inline constexpr float kTouchSens = 1000.0f / kFullLeanDrag;
inline constexpr int kBodyTilt = 30;                 // degrees the body swings at full lean
inline constexpr int kSpineTilt = 12;                // degrees the spine leans back against it
inline constexpr float kHipsShift = 0.15f;           // units the hips swing out at full lean
inline constexpr float kColliderCentre = -1.15f;     // the rider's trigger, under the trolley
inline constexpr float kColliderRadius = 0.26f;
inline constexpr float kColliderHeight = 1.75f;

// --- the run ---
inline constexpr float kBoostTime = 4.0f;
inline constexpr hl::Vec3 kFinishAhead{0.0f, 0.0f, 3.0f};  // the finish point from the last line's end
// The rig follows from behind and high above the line, nearly straight behind it (a touch to the
// right, clear of the masts' hangers, which all come in from the left): the line runs up the middle
// of the view, so what hangs ahead shows on its own side of it, and the camera looks down past the
// rider's helmet at the hurdles a second and more ahead, whichever way the rider leans.
inline constexpr hl::Vec3 kCameraOffset{0.3f, 4.2f, -7.0f};  // the rig from the rider
inline constexpr hl::Vec3 kCameraAim{0.0f, -1.3f, 7.0f};     // what it looks at, from the rider
inline constexpr hl::Vec3 kBoostCameraPull{0.0f, 1.0f, -3.5f};  // where a boost pulls the camera back to
inline constexpr float kCameraFieldOfView = 62.0f;

}  // namespace zipline_course

// Builds the zipline level's task and course under `level`, every part handed the controller,
// and returns the controller. Its in-run panel goes into the run's screen, its endless label onto the main menu.
ZipLine_miniGame* BuildZiplineLevel(LevelProperties& level, hl::Transform* runScreen, hl::Transform* menuScreen);

// Hands the rider, its trigger handler and its animation (on the rider's object) the controller
// and connects their reports to it: arrival at a line's end, crash, score, boost, the walk to the
// line over, the celebration over.
void WireZiplineRider(ZipLine_miniGame& zip, ZiplinePlayer& rider);

}  // namespace content
