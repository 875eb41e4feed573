#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "rope/DynamicBodyData.h"

class CameraControll;
class DynamicRope;

namespace content {

// The rope lab's stand-in for the walker: it carries a traveller across the rope at a steady speed,
// turns drags on the touch field into a lean that rolls the traveller and shifts the rope sideways,
// sways the rope at every step, and offers the spring-backs on keys:
//   F  a fall's spring-back (the rope straightens and stops following)
//   J  a jump's spring-back (after 0.5 s; the rope keeps following)
//   R  start the crossing again (0 of the top row, the rope's own key, skips near the end)
//   V  switch between the follow camera and a side view that shows the rope's dip
// At the end of the rope it waits a moment and starts again. Every half second it writes a "state"
// line to the trace: progress, the dip under the traveller, the sideways shift, whether the rope
// follows.
class RopeLabDriver : public hl::Component {
public:
    static constexpr float kSpeed = 0.05f;          // fractions of the rope per second: 20 s a crossing
    static constexpr float kStepSeconds = 0.6f;     // a sway every step
    static constexpr float kLeanPerPixel = 0.004f;  // lean (-1..1) per pixel of horizontal drag
    static constexpr float kLeanRelax = 0.6f;       // lean given back per second
    static constexpr float kPauseAtEnd = 1.5f;      // seconds at the far deck before the next crossing
    static constexpr float kProbeSeconds = 0.5f;
    // The side view: level with the decks, off to the side of the rope's middle, wide enough to
    // take in the whole span.
    static constexpr float kSideViewDistance = 26.0f;
    static constexpr float kSideViewDrop = 1.5f;  // below the decks, so the dip reads against the sky
    static constexpr float kSideViewFieldOfView = 70.0f;

    hl::Ref<DynamicRope> rope;
    hl::Ref<hl::Transform> traveller;
    hl::Ref<hl::Transform> midPoint;  // a child of the traveller
    hl::Ref<CameraControll> cameraRig;
    DynamicBodyData body;             // rolls the traveller with the lean
    float lean = 0.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Puts the traveller at the start of the rope and sets up the rope and the camera.
    void Restart();
    // Toggles the side view on and off.
    void ToggleSideView();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // The traveller's roll in degrees, -180..180, as the walker reads its own.
    [[nodiscard]] float RollAngle() const noexcept;

    hl::Ref<hl::GameObject> sideView_;
    float stepTimer_ = 0.0f;
    float probeTimer_ = 0.0f;
};

}  // namespace content
