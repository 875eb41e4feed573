#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl {

enum class ProgressionStatus { Start, Complete, Fail };

[[nodiscard]] constexpr std::string_view ToString(ProgressionStatus status) noexcept {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

// One event the game sent: a progression (status and one or two names, maybe a score) or a design
// event (an id, maybe a value).
struct AnalyticsEvent {
    enum class Kind { Progression, Design };

    Kind kind = Kind::Design;
    double time = 0.0;  // game seconds at the moment the game sent it
    ProgressionStatus status = ProgressionStatus::Start;
    std::string name1;
    std::string name2;  // empty: one name only
    std::optional<int> score;
    std::string id;
    std::optional<float> value;
};

// Where analytics events go. Analytics calls Begin when the game initialises the service, then Send
// for every event in the order the game sent them (those sent before Begin included), and End when
// the service shuts down. Main thread only.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Begin() = 0;
    virtual void Send(const AnalyticsEvent& event) = 0;
    virtual void End() = 0;
};

}  // namespace hl
