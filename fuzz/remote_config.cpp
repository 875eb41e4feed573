// The remote-configuration loader: any text loads or is refused without crashing; what loads
// serves exactly the object's string values and the default for everything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/services/Analytics.h"
#include "platform/services/JsonInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool loaded = hl::Analytics::LoadRemoteConfigText(text, "fuzz.json");
    constexpr std::string_view kDefault = "\x01" "default";
    std::string why;
    const nlohmann::json root = hl::JsonInput::Parse(text, why);
    if (loaded != (why.empty() && root.is_object())) std::abort();
    if (!loaded) {
        if (hl::Analytics::RemoteConfig("Senario", kDefault) != kDefault) std::abort();
        return 0;
    }
    for (const auto& [key, value] : root.items()) {
        const std::string served = hl::Analytics::RemoteConfig(key, kDefault);
        if (value.is_string() ? served != value.get_ref<const std::string&>() : served != kDefault) std::abort();
    }
    return 0;
}
