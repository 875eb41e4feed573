#include "shell/flow/DailyCourse.h"

#include "platform/core/Trace.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/flow/DailyRecords.h"
#include "shell/flow/GameController.h"
#include "shell/flow/GameData.h"

namespace {

constexpr std::string_view kGhostKey = "DailyGhost";  // 1 shows the ghost, 0 hides it

// One mixing step of SplitMix64: days and mini-games far apart or close give unrelated seeds.
constexpr std::uint64_t Mix(std::uint64_t x) noexcept {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

int DailyCourse::Day() noexcept {
    return setDay_ ? *setDay_ : DailyDate::TodayUtc();
}

DailyCourse::Course DailyCourse::For(int day, int levelId) noexcept {
    const std::uint64_t mixed = Mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(day)) << 8) |
                                    static_cast<std::uint64_t>(levelId & 0xFF));
    Course course;
    course.day = day;
    course.levelId = levelId;
    course.seed = static_cast<std::uint32_t>(mixed) ^ static_cast<std::uint32_t>(mixed >> 32);
    course.scheduleLevel = static_cast<int>((mixed >> 40) % kScheduleLevels);
    return course;
}

void DailyCourse::Begin(int levelId) noexcept {
    current_ = For(Day(), levelId);
    active_ = true;
    hl::Random::InitState(current_.seed);
    schedule_.Seed(current_.seed ^ 0xA5A5A5A5u);
}

bool DailyCourse::GhostShown() {
    return hl::PlayerPrefs::GetInt(kGhostKey, 1) != 0;
}

void DailyCourse::SetGhostShown(bool shown) {
    hl::PlayerPrefs::SetInt(kGhostKey, shown ? 1 : 0);
}

void DailyCourse::StartDaily() {
    GameController* game = controller;
    if (game == nullptr || active_) return;
    // The zipline, or the slackline for any other stored level (the controller repairs those).
    const int levelId = GameData::LevelId() == 1 ? 1 : 0;
    Begin(levelId);
    DailyRecords::RunStarted(current_);
    hl::Trace::Event("daily")
        .Str("date", DailyDate::Text(current_.day))
        .Int("level", levelId)
        .Int("seed", current_.seed)
        .Int("schedule", current_.scheduleLevel);
    if (OnDailyStarted) OnDailyStarted(current_);
    game->StartGame();
}

void DailyCourse::PlayAgain() {
    if (active_) again_ = true;
}

void DailyCourse::Start() {
    if (!again_) return;
    again_ = false;
    // Once the reloaded scene has settled behind its menu (its characters posed, its hurdles hung),
    // so that the ride allocates nothing, as a run started from the menu does.
    Invoke("StartDaily", kAgainDelay);
}

void DailyCourse::OnDestroy() {
    End();
}

const hl::Operation* DailyCourse::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&DailyCourse::StartDaily>("StartDaily"),
        hl::Op<&DailyCourse::PlayAgain>("PlayAgain"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
