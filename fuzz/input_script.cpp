// The input-script parser: any text is either a list of well-formed actions or one error naming
// its line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const hl::ScriptParseResult result = hl::ParseInputScript(text);
    if (!result.ok()) {
        if (!result.actions.empty() || result.error.rfind("script line ", 0) != 0) std::abort();
        return 0;
    }
    double previous = 0.0;
    int previousLine = 0;
    for (const hl::ScriptAction& action : result.actions) {
        if (!std::isfinite(action.time) || action.time < previous) std::abort();
        if (!std::isfinite(action.x) || !std::isfinite(action.y)) std::abort();
        if (action.line <= previousLine || action.id < -1) std::abort();
        const bool named = action.kind == hl::ScriptAction::Kind::Click || action.kind == hl::ScriptAction::Kind::Key ||
                           action.kind == hl::ScriptAction::Kind::KeyUp;
        if (named == action.name.empty()) std::abort();
        previous = action.time;
        previousLine = action.line;
    }
    return 0;
}
