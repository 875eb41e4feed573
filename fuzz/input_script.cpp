// The input-script parser: any text is either a list of well-formed actions or one error naming
// its line; and the recording lines of the same text (how a recorded run began, its checks) read
// or give one error naming their line, and the JSON of its header (remote configuration,
// preferences) reads through the bounded readers or is refused with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/run/ReplayFile.h"
#include "platform/input/InputScript.h"
#include "platform/input/Key.h"
#include "platform/services/JsonInput.h"
#include "platform/services/PrefsCodec.h"

namespace {

// What every parsed action must hold for the runner to deliver it as it stands.
bool WellFormed(const hl::ScriptAction& action) {
    using Kind = hl::ScriptAction::Kind;
    if (!std::isfinite(action.time) || action.time < 0.0) return false;
    if (!std::isfinite(action.x) || !std::isfinite(action.y) || action.id < -1) return false;
    const bool named = action.kind == Kind::Click || action.kind == Kind::Key || action.kind == Kind::KeyUp;
    if (named == action.name.empty()) return false;
    switch (action.kind) {
        case Kind::Key:
        case Kind::KeyUp:
            return action.key != hl::Key::None && hl::KeyName(static_cast<int>(action.key)) == action.name;
        case Kind::Stick:
            return std::fabs(action.x) <= 1.0f && std::fabs(action.y) <= 1.0f && action.id == -1;
        case Kind::Hover:
            return action.id == -1;
        case Kind::FrameTime:
            return action.x >= 1e-4f && action.x <= 1.0f;
        case Kind::Screen:
            return action.width >= 1 && action.width <= 16384 && action.height >= 1 && action.height <= 16384;
        default:
            return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const hl::ScriptParseResult result = hl::ParseInputScript(text);
    if (!result.ok()) {
        if (!result.actions.empty() || result.error.rfind("script line ", 0) != 0) std::abort();
    } else {
        double previous = 0.0;
        int previousLine = 0;
        for (const hl::ScriptAction& action : result.actions) {
            if (!WellFormed(action) || action.time < previous || action.line <= previousLine) std::abort();
            previous = action.time;
            previousLine = action.line;
        }
    }

    const app::RecordingHeaderResult recording = app::ParseRecordingHeader(text);
    if (!recording.error.empty()) {
        if (recording.error.rfind("recording line ", 0) != 0) std::abort();
        return 0;
    }
    const app::RecordingHeader& header = recording.header;
    if (!header.isRecording && (!header.checks.empty() || header.frames || header.seed)) std::abort();
    for (std::size_t i = 0; i < header.checks.size(); ++i) {
        if (header.checks[i].frame < 1 || (i > 0 && header.checks[i].frame <= header.checks[i - 1].frame)) std::abort();
    }
    if (header.frames && *header.frames < 0) std::abort();
    if (header.screenWidth && (*header.screenWidth < 1 || *header.screenWidth > 16384)) std::abort();
    // The header's JSON goes through the same bounded readers a replay uses: whatever it holds is
    // read or refused with a reason, and nothing deeper than the bound is ever parsed.
    if (header.remoteConfig) {
        std::string why;
        const nlohmann::json config = hl::JsonInput::Parse(*header.remoteConfig, why);
        if (why.empty() == config.is_discarded()) std::abort();
        if (!why.empty() && hl::JsonInput::NestingDepth(*header.remoteConfig) <= hl::JsonInput::kMaxDepth &&
            header.remoteConfig->find('\0') == std::string::npos && why != "not valid JSON") {
            std::abort();
        }
    }
    if (header.preferences) {
        hl::PrefMap values;
        const hl::PrefsCodec::DecodeResult decoded = hl::PrefsCodec::Decode(*header.preferences, values);
        if (!decoded.error.empty() && !values.empty()) std::abort();
    }
    return 0;
}
