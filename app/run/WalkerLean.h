#pragma once

#include <cstdint>

class WalkingPlayer;

namespace app {

// The slackline walker on screen, if there is one: the controller's current walker while it is shown.
[[nodiscard]] const WalkingPlayer* VisibleWalker() noexcept;

// Degrees the walker leans as the eye sees it from behind: positive when its head is left of its feet.
[[nodiscard]] float VisibleLean(const WalkingPlayer& walker) noexcept;

// Follows the walker's visible lean from frame to frame, as the autoplay hands read it to balance:
// the lean now and how fast it changes. A walker seen for the first time (the first frame, or a
// fresh walker after a restart) starts with a rate of zero rather than a jump from the last one's.
class WalkerLean {
public:
    struct Reading {
        float lean = 0.0f;  // degrees, as VisibleLean
        float rate = 0.0f;  // degrees per second
    };

    [[nodiscard]] Reading Read(const WalkingPlayer& walker, float dt) noexcept;

private:
    bool seen_ = false;
    float last_ = 0.0f;
    std::uint64_t walker_ = 0;  // the walker whose lean was last seen, by instance id
};

}  // namespace app
