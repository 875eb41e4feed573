#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace hl {
class Animator;
class GameObject;
class Text;
}  // namespace hl
class RagdollSetup;

namespace content {

class FootstepCounter;
class HandTargets;

// How the lab shows one state of a character: the state to fade into and the values it needs.
struct LabState {
    std::string_view state;
    bool flag = false;   // the character's bool parameter (WalkOnRope, IsSitting), if it has one
    bool onProp = true;  // hands on the rod or the handle bar; false: the walker carries the loose
                         // rod, the rider lets go of the bar and stands on the stage
};

// Runs the character lab: every character on the stage plays its states in turn, and keys take
// over:
//   1 2 3 4      choose the walker, the rider, the bird or the crowd (Tab: the next one)
//   Left Right   the chosen character's previous or next state (holds the turn-taking)
//   Space        take turns again, or hold
//   R            drop the chosen character's ragdoll from its current pose; again: stand it up
//   C            close-up of the chosen character, or the whole stage
// Every half second it writes a "state" line to the trace: the chosen character, its state,
// whether its ragdoll is down, the height of its hips (the bird's body), the walker's footsteps so
// far and the fastest ragdoll body's speed.
class CharacterLabDriver : public hl::Component {
public:
    static constexpr float kSecondsPerState = 4.0f;
    static constexpr float kFade = 0.3f;  // cross-fade into a state the lab picks
    static constexpr float kProbeSeconds = 0.5f;
    static constexpr float kCameraEase = 3.0f;  // per second, toward the chosen view
    static constexpr int kMaxMembers = 3;       // animated figures per character (the crowd)

    enum class Kind { Walker, Rider, Bird, Crowd, Count };
    static constexpr int kKinds = static_cast<int>(Kind::Count);

    // One character on the stage.
    struct Character {
        std::string_view name;
        std::string_view flagName;  // its bool parameter, or empty
        std::span<const LabState> states;
        std::array<hl::Ref<hl::Animator>, kMaxMembers> animators{};
        std::array<hl::Ref<RagdollSetup>, kMaxMembers> ragdolls{};
        int members = 0;
        // The close-up looks at `focus` (the character's root, which may move) plus closeUpAim,
        // from closeUpEye further on.
        hl::Ref<hl::Transform> focus;
        hl::Vec3 closeUpAim{0.0f};
        hl::Vec3 closeUpEye{0.0f};
        // --- run state ---
        int state = 0;
        bool down = false;  // its ragdoll has taken over
    };

    std::array<Character, kKinds> characters{};
    // The walker's props and hands: the held rod, the loose one, the twin's rod (its ragdoll's Joint).
    hl::Ref<hl::GameObject> heldRod;
    hl::Ref<hl::GameObject> fakeRod;
    hl::Ref<HandTargets> walkerHands;
    hl::Ref<FootstepCounter> steps;
    // The rider hangs at riderHang on the line, or stands on the stage at riderStand.
    hl::Ref<hl::Transform> rider;
    hl::Vec3 riderHang{0.0f};
    hl::Vec3 riderStand{0.0f};
    hl::Ref<HandTargets> riderHands;
    // The camera with its whole-stage view.
    hl::Ref<hl::Transform> camera;
    hl::Vec3 stageEye{0.0f};
    hl::Vec3 stageAim{0.0f};
    hl::Ref<hl::Text> status;

    bool takingTurns = true;
    bool closeUp = false;
    int chosen = 0;

    void Start() override;
    void Update() override;

    // Shows character `kind` in its state `index` (wrapping), fading from what it shows now.
    void ShowState(Kind kind, int index);
    // Drops the ragdoll of a character from its pose, or stands a dropped one up again.
    void ToggleRagdoll(Kind kind);

    [[nodiscard]] Character& Of(Kind kind) noexcept { return characters[static_cast<std::size_t>(kind)]; }
    // The fastest body of a character's ragdolls, metres per second (0 while it stands).
    [[nodiscard]] float FastestBody(Kind kind) noexcept;
    // World height of the first figure's hips (the bird's body): of its ragdoll while that is down.
    [[nodiscard]] float HipsHeight(Kind kind) noexcept;

private:
    void Choose(int index);
    void UpdateStatus();
    void Probe();
    void MoveCamera(float dt);

    // Where the walker's twin keeps its rod, to put it back after the rod has flown off.
    hl::Vec3 twinRodPosition_{0.0f};
    hl::Quat twinRodRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float turnTimer_ = 0.0f;
    float probeTimer_ = 0.0f;
    hl::Vec3 riderTarget_{0.0f};
};

}  // namespace content
