#include "platform/services/JsonInput.h"

#include "platform/core/Debug.h"

namespace hl {

int JsonInput::NestingDepth(std::string_view text, int limit) noexcept {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escaped character is skipped, so in "a\"]" neither the inner quote ends the
            // string nor the bracket counts.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level past the limit: with limit 64, the 65th open bracket
            // returns 65, however much text follows.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json JsonInput::Parse(std::string_view text, std::string& why) {
    // NOTE: the parser takes a NUL byte for the end of the text and would quietly drop whatever
    // follows it; JSON never holds one raw, so the text is damaged.
    if (text.find('\0') != std::string_view::npos) {
        why = "not valid JSON (it holds a NUL byte)";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (NestingDepth(text) > kMaxDepth) {
        why = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    why = root.is_discarded() ? "not valid JSON" : "";
    return root;
}

std::string JsonInput::Describe(const nlohmann::json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    if (value.is_string()) return Debug::Quote(value.get_ref<const std::string&>());
    return value.dump();  // a number, a boolean or null: short by nature
}

}  // namespace hl
