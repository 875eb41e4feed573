#pragma once

#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace content {

// The things that hang from the zip lines, as templates the spawners copy: four obstacles that
// crash the rider, a glass pane to smash for score and a boost pick-up. Each template's root is
// the hanging point on the line (its HungHurdle swings it about that point); the body hangs below
// it, where the rider's body passes, and carries a trigger collider with the tag that says what it
// is ("Hurdle", "Normal" for glass, "Boost").
//
// The rider hangs from the same line, its body reaching about 2.1 below it; leaning swings the
// rider one way and, as it comes near, the hurdle the other way, so a strong enough lean passes
// beside an obstacle. The obstacles differ in what they ask for:
//   Log         a log across the path, low: lean hard, either way;
//   Crate       a crate hanging off to one side: lean away from it;
//   Beam        a striped plank straight down the middle: a moderate lean either way;
//   SpikedBall  a spiked ball on a chain, a little to one side: lean away from it.
// The glass pane fills the path (ride straight through it); the boost pick-up hangs in the middle
// and swings twice as far, so it is only caught by a rider hanging straight.
namespace hurdles {

// --- the templates' order in the controller's list: the last one comes only in every third bag ---
enum class Kind : int { Log, Crate, Beam, SpikedBall, Glass, Boost, Count };
inline constexpr int kKindCount = static_cast<int>(Kind::Count);

// --- shapes (units below and beside the hanging point) ---
inline constexpr float kLogDepth = 1.55f;
inline constexpr float kLogLength = 1.8f;
inline constexpr float kLogRadius = 0.17f;
inline constexpr hl::Vec3 kCrateCentre{0.5f, -1.45f, 0.0f};
inline constexpr float kCrateSide = 0.9f;
inline constexpr float kBeamTop = 0.9f;
inline constexpr float kBeamBottom = 2.4f;
inline constexpr hl::Vec3 kBeamSize{0.22f, kBeamBottom - kBeamTop, 0.5f};
inline constexpr hl::Vec3 kBallCentre{-0.3f, -1.5f, 0.0f};
inline constexpr float kBallRadius = 0.42f;
inline constexpr hl::Vec3 kPaneCentre{0.0f, -1.35f, 0.0f};
inline constexpr hl::Vec3 kPaneSize{1.5f, 1.7f, 0.05f};
inline constexpr float kPaneHitDepth = 0.3f;  // along the line: the pane's trigger is thicker than the glass
inline constexpr hl::Vec3 kBoostCentre{0.0f, -1.2f, 0.0f};
inline constexpr float kBoostRadius = 0.32f;
inline constexpr float kBoostHitRadius = 0.38f;

// --- colours ---
inline constexpr hl::Color kWood{0.55f, 0.36f, 0.20f, 1.0f};
inline constexpr hl::Color kWoodDark{0.38f, 0.24f, 0.13f, 1.0f};
inline constexpr hl::Color kRopeTan{0.80f, 0.70f, 0.52f, 1.0f};
inline constexpr hl::Color kStripeRed{0.90f, 0.22f, 0.18f, 1.0f};
inline constexpr hl::Color kStripeWhite{0.95f, 0.94f, 0.90f, 1.0f};
inline constexpr hl::Color kIron{0.26f, 0.27f, 0.30f, 1.0f};
inline constexpr hl::Color kSpike{0.70f, 0.72f, 0.76f, 1.0f};
inline constexpr hl::Color kGlass{0.70f, 0.90f, 1.00f, 0.38f};  // a light tint, mostly see-through
inline constexpr hl::Color kGlassFrame{0.85f, 0.88f, 0.92f, 1.0f};
inline constexpr hl::Color kBoostGlow{1.00f, 0.78f, 0.12f, 1.0f};
inline constexpr hl::Color kBoostRing{1.00f, 0.45f, 0.10f, 1.0f};

}  // namespace hurdles

// The six templates in hurdles::Kind order, ready for ZipLine_miniGame::HurrdlesModels.
[[nodiscard]] std::vector<hl::Prefab> HurdleTemplates();

// One template by kind (the same as its entry in HurdleTemplates()).
[[nodiscard]] hl::Prefab HurdleTemplate(hurdles::Kind kind);

}  // namespace content
