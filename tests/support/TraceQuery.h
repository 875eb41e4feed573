#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hl::test {

// Queries over a trace read back from a run (ReadTrace): the events of one kind, narrowed to those
// whose field `key` holds `value` when a key is given.

[[nodiscard]] inline bool Matches(const nlohmann::json& e, const std::string& ev, const std::string& key = "",
                                  const nlohmann::json& value = {}) {
    return e["ev"] == ev && (key.empty() || (e.contains(key) && e[key] == value));
}

// Every matching event, in order.
[[nodiscard]] inline std::vector<nlohmann::json> All(const std::vector<nlohmann::json>& trace, const std::string& ev,
                                                     const std::string& key = "", const nlohmann::json& value = {}) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace) {
        if (Matches(e, ev, key, value)) out.push_back(e);
    }
    return out;
}

// The first matching event later than game time `after` (any time when left out), or null.
[[nodiscard]] inline nlohmann::json First(const std::vector<nlohmann::json>& trace, const std::string& ev,
                                          const std::string& key = "", const nlohmann::json& value = {},
                                          double after = -1.0) {
    for (const nlohmann::json& e : trace) {
        if (Matches(e, ev, key, value) && e["t"].get<double>() > after) return e;
    }
    return nullptr;
}

// How many events match.
[[nodiscard]] inline int Count(const std::vector<nlohmann::json>& trace, const std::string& ev,
                               const std::string& key = "", const nlohmann::json& value = {}) {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(),
                                          [&](const nlohmann::json& e) { return Matches(e, ev, key, value); }));
}

// An event's game time, in seconds.
[[nodiscard]] inline double T(const nlohmann::json& e) { return e["t"].get<double>(); }

}  // namespace hl::test
