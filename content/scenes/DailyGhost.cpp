/*
 * Records the player's pose during a daily run and replays a stored track for that day on a tinted
 * copy of the character. The builder at the end creates the recorder and one hidden ghost model
 * for each level; after that the component acts only on two callbacks. The start callback saves
 * the course, stops the ghosts, begins recording and picks a track to play; the end callback
 * closes the recording and stores it if the run was the best. Recorder and ghosts find their parts
 * through one shared list, so a track's order of parts fits both.
 */
#include "content/scenes/DailyGhost.h"

#include <string_view>
#include <vector>

#include "character/GhostStore.h"
#include "content/assets/Characters.h"
#include "content/assets/Humanoid.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {

// Both values also index the ghosts array, so a new level needs a larger kLevels and a ghost of
// its own.
constexpr int kSlackline = 0;
constexpr int kZipline = 1;
// The ghost's look: the character's own colours, paled and see-through.
constexpr hl::Color kGhostTint{0.80f, 0.90f, 1.00f, 0.42f};
constexpr hl::Color kGhostGlow{0.10f, 0.16f, 0.28f, 1.0f};
// Where the ghost goes beside the player, world units: the walker's to the left, clear of the jump
// button; the rider's to the right, away from the masts.
constexpr hl::Vec3 kWalkerBeside{-1.2f, 0.0f, 0.0f};
constexpr hl::Vec3 kRiderBeside{1.5f, 0.0f, 0.0f};

// The track's parts of a character: the parts that move their position first (the hips, then the
// rod or trolley), then the other bones.
std::vector<std::string> PartPaths(std::string_view prop) {
    std::vector<std::string> paths{content::BonePath(content::HumanBone::Hips), std::string(prop)};
    // Starts at 1 because the hips already stand first; this relies on Hips being bone 0.
    for (int b = 1; b < content::kHumanBoneCount; ++b) paths.push_back(content::BonePath(static_cast<content::HumanBone>(b)));
    return paths;
}
// Must equal the number of entries PartPaths lists before its loop.
constexpr int kPositionedParts = 2;

bool FindRig(PoseRig& rig, hl::Transform& root, std::string_view prop) {
    const std::vector<std::string> paths = PartPaths(prop);
    // The views borrow the strings in paths, so they are valid only until this function returns.
    const std::vector<std::string_view> views(paths.begin(), paths.end());
    return rig.Find(root, views, kPositionedParts);
}

std::string_view PropOf(int level) {
    return level == kZipline ? "Trolley" : "Rod";
}

// Every mesh of the model drawn with the ghost material (its vertex colours kept, under the tint).
void MakeGhostly(hl::GameObject& model) {
    std::vector<hl::MeshRenderer*> renderers;
    model.GetComponentsInChildren<hl::MeshRenderer>(renderers, true);
    for (hl::MeshRenderer* renderer : renderers) {
        hl::Material material = hl::Material::Transparent(kGhostTint);
        material.emission = kGhostGlow;
        renderer->material = material;
    }
}

Ghost* BuildGhost(const char* name, hl::Transform& model, std::string_view prop, const hl::Vec3& beside) {
    MakeGhostly(model.GetGameObject());
    model.GetGameObject().SetActive(false);
    // The component sits on an object of its own, outside the model, so hiding the model does not
    // deactivate it.
    auto* ghost = hl::GameObject::Create(name)->AddComponent<Ghost>();
    FindRig(ghost->rig, model, prop);
    ghost->beside = beside;
    return ghost;
}

}  // namespace

void DailyGhost::Awake() {
    // Each callback is assigned, not added to a list, so a second DailyGhost would take over from
    // the first.
    DailyCourse::OnDailyStarted = [this](const DailyCourse::Course& course) { DailyStarted(course); };
    DailyRecords::OnDailyEnded = [this](const DailyRecords::Run& run, bool best) { DailyEnded(run, best); };
}

void DailyGhost::OnDestroy() {
    // The lambdas hold a raw this, so they must be gone before the component is.
    DailyCourse::OnDailyStarted = nullptr;
    DailyRecords::OnDailyEnded = nullptr;
}

hl::Transform* DailyGhost::Player(int level) const noexcept {
    if (level == kZipline) {
        const ZipLine_miniGame* zip = zipline;
        ZiplinePlayer* rider = zip != nullptr ? zip->currentPlayer.Get() : nullptr;
        return rider != nullptr ? &rider->GetTransform() : nullptr;
    }
    const BalanceWalk_MiniGame* slack = slackline;
    if (slack == nullptr) return nullptr;
    // The walker model chosen as the scene started; the attempt's set-up uses the same.
    const int id = slack->PlayerID;
    // PlayerID counts from 1: with three walkers, 1 to 3 pick entries 0 to 2, while 0 or 4 gives
    // nullptr and the run goes unrecorded.
    if (id < 1 || id > static_cast<int>(slack->Players.size())) return nullptr;
    WalkingPlayer* walker = slack->Players[static_cast<std::size_t>(id - 1)];
    return walker != nullptr ? &walker->GetTransform() : nullptr;
}

void DailyGhost::DailyStarted(const DailyCourse::Course& course) {
    course_ = course;
    // An id other than the zipline's falls back to 0, which keeps the ghosts index below within
    // the array.
    const int level = course.levelId == kZipline ? kZipline : kSlackline;
    for (const hl::Ref<Ghost>& ghost : ghosts) {
        if (Ghost* g = ghost) g->Stop();
    }
    if (PoseRecorder* record = recorder) {
        // The rig is looked up again at each start, since the character playing may have changed
        // since the last run.
        if (hl::Transform* player = Player(level); player != nullptr && FindRig(record->rig, *player, PropOf(level))) {
            record->Begin();
        }
    }
    // Checked after recording has begun, so a run with ghosts switched off can still become the
    // day's stored best.
    if (!DailyCourse::GhostShown()) return;
    const std::string date = DailyDate::Text(course.day);
    const GhostFile* file = GhostStore::Shared(date, level);
    // A shared ghost takes precedence; the player's own best is the fallback.
    if (file == nullptr) file = GhostStore::Best(date, level);
    if (file == nullptr) return;
    if (Ghost* ghost = ghosts[static_cast<std::size_t>(level)]) ghost->Play(file->track);
}

void DailyGhost::DailyEnded(const DailyRecords::Run& run, bool best) {
    PoseRecorder* record = recorder;
    if (record == nullptr) return;
    // Ends the recording before the test below, so that runs which set no record stop recording
    // too.
    record->End();
    if (!best || record->Track().Empty()) return;
    GhostFile file;
    file.game = GhostStore::game;
    file.date = DailyDate::Text(course_.day);
    file.level = course_.levelId;
    file.completed = run.completed;
    file.seconds = run.seconds;
    file.score = run.score;
    file.track = record->Track();
    GhostStore::KeepBest(std::move(file));
}

namespace content {

DailyGhost* BuildDailyGhost(BalanceWalk_MiniGame* slackline, ZipLine_miniGame* zipline) {
    hl::GameObject* object = hl::GameObject::Create("DailyGhost");
    // The fields are filled in after the component is added, which works because Awake reads none
    // of them.
    auto* keeper = object->AddComponent<DailyGhost>();
    keeper->slackline = slackline;
    keeper->zipline = zipline;
    keeper->recorder = object->AddComponent<PoseRecorder>();
    WalkerRig walker = BuildWalker("GhostWalker");
    keeper->ghosts[kSlackline] = BuildGhost("WalkerGhost", walker.body.root->GetTransform(), PropOf(kSlackline), kWalkerBeside);
    RiderRig rider = BuildRider("GhostRider");
    keeper->ghosts[kZipline] = BuildGhost("RiderGhost", rider.body.root->GetTransform(), PropOf(kZipline), kRiderBeside);
    return keeper;
}

}  // namespace content
