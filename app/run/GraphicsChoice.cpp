/*
 * Builds the quality settings in layers: the defaults, then each stored preference that passes its
 * check, then the command line, so a later layer replaces an earlier one field by field.
 */
#include "app/run/GraphicsChoice.h"

#include <optional>

#include "platform/core/Debug.h"
#include "platform/services/PlayerPrefs.h"

namespace app {

GraphicsSettings ChooseGraphics(const RunOptions& options, std::vector<std::string>& complaints) {
    GraphicsSettings settings;
    if (hl::PlayerPrefs::HasKey(kAntialiasingKey)) {
        const std::string stored = hl::PlayerPrefs::GetString(kAntialiasingKey);
        if (const std::optional<Antialiasing> mode = ParseAntialiasing(stored)) {
            settings.antialiasing = *mode;
        } else {
            // Quoted: the store is the player's file, and may hold anything.
            complaints.push_back(std::string("the stored setting \"") + kAntialiasingKey + "\" is " +
                                 hl::Debug::Quote(stored) + ", not auto, msaa, edge or none: auto serves");
        }
    }
    if (hl::PlayerPrefs::HasKey(kRenderScaleKey)) {
        const float stored = hl::PlayerPrefs::GetFloat(kRenderScaleKey, 1.0f);
        // Written as a test for being inside the range, so a stored NaN, which fails both
        // comparisons, ends in a complaint and leaves the default scale.
        if (stored >= GraphicsSettings::kMinRenderScale && stored <= GraphicsSettings::kMaxRenderScale) {
            settings.renderScale = stored;
        } else {
            complaints.push_back(std::string("the stored setting \"") + kRenderScaleKey + "\" is " +
                                     std::to_string(stored) + ", outside 0.25 to 1: 1 serves");
        }
    }
    // Has to come after the stored values to win over them. A complaint about a bad stored value
    // stays even when an option replaces it.
    if (options.antialiasing) settings.antialiasing = *options.antialiasing;
    if (options.renderScale) settings.renderScale = *options.renderScale;
    return settings;
}

}  // namespace app
