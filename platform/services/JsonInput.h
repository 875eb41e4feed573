#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hl {

// JSON that comes from outside the game (the preference file, remote configuration) is parsed
// here, with its nesting bounded: nothing the game reads is deeper than a few levels, and a deeply
// nested value would overflow the stack of anything that walks it recursively (printing it,
// comparing it).
class JsonInput {
public:
    static constexpr int kMaxDepth = 64;

    JsonInput() = delete;

    // The parsed value; on failure a discarded value, with `why` set to "not valid JSON" (text
    // with a NUL byte in it is not), or "nested deeper than 64 levels".
    [[nodiscard]] static nlohmann::json Parse(std::string_view text, std::string& why);
    // How deep the arrays and objects of JSON text nest (0 for a number or a string), counting at
    // most up to limit + 1. Text that is not JSON gives a number that means nothing.
    [[nodiscard]] static int NestingDepth(std::string_view text, int limit = kMaxDepth) noexcept;
    // A short account of a value for a message, never the whole of it: numbers, booleans and null
    // as written, strings quoted and cut as Debug::Quote does, arrays and objects by their kind.
    [[nodiscard]] static std::string Describe(const nlohmann::json& value);
};

}  // namespace hl
