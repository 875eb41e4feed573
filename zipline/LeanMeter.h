#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace hl {
class Graphic;
class UiRect;
}  // namespace hl
class ZiplinePlayer;

// The lean meter beside the tutorial's hints: a track with marks where a lean counts (kLeanNeeded
// either way) and a marker at the rider's smoothed lean, so that a player sees how far it leans
// and how much further the zone asks for. It shows while either hint shows and a moment after, so
// that the marker is seen to pass the mark (and turn to `counts`) as the rider lets go.
class LeanMeter : public hl::Component {
public:
    hl::Ref<ZiplinePlayer> rider;           // scene: whose lean it shows
    hl::Ref<hl::GameObject> shown;          // scene: the meter's track, shown while a hint shows
    hl::Ref<hl::GameObject> leftHint;       // scene: the hints it follows
    hl::Ref<hl::GameObject> rightHint;
    hl::Ref<hl::UiRect> marker;             // scene: moved along the track
    hl::Ref<hl::Graphic> markerLook;        // scene: coloured by whether the lean counts
    float halfWidth = 300.0f;               // canvas units from the track's middle to a full lean
    hl::Color plain = hl::Color::kWhite;    // the marker short of a lean that counts
    hl::Color counts = hl::Color::kYellow;  // the marker past it, toward the side last asked
    float linger = 0.8f;                    // seconds it stays after the hints hide

    // Late, after the rider leaned for the frame and the zones showed or hid their hints.
    void LateUpdate() override;

private:
    float side_ = 0.0f;      // the side last asked: -1 left, +1 right
    float hiddenFor_ = 1e9f;  // seconds since a hint last showed
};
