#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace app {

// One tuning value set from the command line: every component of the registered class `type`
// gets `value` in its tuning field `field` (a float, an int or a bool).
struct TuningOverride {
    std::string type;
    std::string field;
    double value = 0.0;
    std::string text;  // as written: "WalkingPlayer.moveSpeed=3"
};

// Reads "Type.field=value"; nullopt with `error` set when it does not.
[[nodiscard]] std::optional<TuningOverride> ParseTuningOverride(std::string_view text, std::string& error);

// The developer's --tune values, put into the components of each scene as it loads (after the
// objects woke, before their first frame), so that a tuning can be tried, or a replay checked
// against it, without a rebuild.
class TuningOverrides final : public hl::EngineSystem {
public:
    explicit TuningOverrides(std::vector<TuningOverride> overrides);

    // Sets the values in every component of `engine` now.
    void Apply(hl::Engine& engine);
    // The overrides that no component has taken so far (a misspelt class or field).
    [[nodiscard]] std::vector<std::string> Untaken() const;
    // Messages for the overrides refused since the last call: a value outside its field's declared
    // range (or, without one, the range of its type), naming the field and the range.
    [[nodiscard]] std::vector<std::string> TakeRefusals();

    void OnSceneUnloading() override { pending_ = true; }
    void OnEndOfFrame() override;

private:
    // Why `tune` may not go into `field`, or "".
    [[nodiscard]] static std::string OutOfRange(const TuningOverride& tune, const hl::FieldRef& field);

    std::vector<TuningOverride> overrides_;
    std::vector<bool> taken_;
    std::vector<bool> refused_;
    std::vector<std::string> refusals_;
    bool pending_ = false;
};

}  // namespace app
