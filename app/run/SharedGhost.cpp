#include "app/run/SharedGhost.h"

#include "character/GhostStore.h"
#include "shell/flow/DailyCourse.h"

namespace app {

namespace {
SharedGhost::Result Said(std::string refusal, std::string_view name) {
    if (!refusal.empty()) return {false, std::move(refusal)};
    return {true, "the ghost " + std::string(name) + " races on the next daily run"};
}
}  // namespace

SharedGhost::Result SharedGhost::FromFile(const std::filesystem::path& file) {
    return Said(GhostStore::OfferSharedFile(file, DailyDate::Text(DailyCourse::Day())), file.string());
}

SharedGhost::Result SharedGhost::FromBytes(std::string_view bytes, std::string_view name) {
    return Said(GhostStore::OfferShared(bytes, name, DailyDate::Text(DailyCourse::Day())), name);
}

std::string SharedGhost::DaysBest(int level) {
    return GhostStore::ExportBest(DailyDate::Text(DailyCourse::Day()), level);
}

}  // namespace app
