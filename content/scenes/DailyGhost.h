#pragma once

#include <array>

#include "character/Ghost.h"
#include "character/PoseRecorder.h"
#include "platform/core/Engine.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/DailyRecords.h"

class BalanceWalk_MiniGame;
class ZipLine_miniGame;

namespace hl {
class Transform;
}

// The daily course's ghost in the gameplay scene: as a daily run starts it records the player's
// motion, and shows the day's best run (or one shared by someone else for the day) as a ghost
// beside the player, unless ghosts are switched off; as the run ends, a new best of the day is kept
// with its track (GhostStore). It listens to the daily course and the daily records; it reads the
// player's transforms and writes only the ghost model's.
class DailyGhost : public hl::Component {
public:
    static constexpr std::size_t kLevels = 2;  // 0 slackline, 1 zipline

    hl::Ref<BalanceWalk_MiniGame> slackline;
    hl::Ref<ZipLine_miniGame> zipline;
    hl::Ref<PoseRecorder> recorder;
    std::array<hl::Ref<Ghost>, kLevels> ghosts;  // by level: the walker's ghost, the rider's

    void Awake() override;
    void OnDestroy() override;

    // --- what it listens to ---
    void DailyStarted(const DailyCourse::Course& course);
    void DailyEnded(const DailyRecords::Run& run, bool best);

private:
    // The character that plays the level now, or nullptr.
    [[nodiscard]] hl::Transform* Player(int level) const noexcept;

    DailyCourse::Course course_{};
};

namespace content {

// The ghost models (translucent, no colliders, hidden until a ghost plays), the recorder and the
// keeper, under a new object of the gameplay scene.
DailyGhost* BuildDailyGhost(BalanceWalk_MiniGame* slackline, ZipLine_miniGame* zipline);

}  // namespace content
