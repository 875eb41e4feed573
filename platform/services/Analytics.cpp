/*
 * Queues, stamps and forwards the game's analytics events, and holds the remote configuration
 * strings. The event calls check their name or id, then go through Submit, which drops, queues or
 * delivers depending on the shared state. Delivery writes the trace first and then calls the
 * current back end. Initialize turns queueing into direct delivery, and Shutdown puts the state
 * back to its defaults so that another session can start. The configuration map shares that state
 * but does not depend on the session having begun.
 */
#include "platform/services/Analytics.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/FileSystem.h"
#include "platform/services/JsonInput.h"

namespace hl {

namespace fs = std::filesystem;

namespace {

struct AnalyticsState {
    AnalyticsLog local;
    // Not owned: nothing here deletes it, so a back end that is set must outlive its use. It is
    // never null, because SetBackend turns nullptr into the local log.
    AnalyticsBackend* backend = &local;
    bool initialized = false;
    std::vector<AnalyticsEvent> waiting;
    // Keeps the overflow warning to one line; Shutdown resets it, DiscardWaiting does not.
    bool reportedOverflow = false;
    // The transparent comparator lets RemoteConfig search by string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> config;
    bool suppressed = false;  // a demonstration plays: its events are nobody's
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void TraceEvent(const AnalyticsEvent& e) noexcept {
    auto event = Trace::Event("analytics");
    if (e.kind == AnalyticsEvent::Kind::Progression) {
        event.Str("kind", "progression").Str("status", ToString(e.status));
        if (e.name2.empty()) {
            event.StrArray("names", {std::string_view(e.name1)});
        } else {
            event.StrArray("names", {std::string_view(e.name1), std::string_view(e.name2)});
        }
        // Tests presence, not value, so a score of 0 is still traced.
        if (e.score) event.Int("score", *e.score);
    } else {
        event.Str("kind", "design").Str("id", e.id);
        if (e.value) event.Num("value", *e.value);
    }
}

// Traces before sending, so the trace shows the event even when the back end saves nothing, as the
// local log does without an open file.
void Deliver(AnalyticsState& state, const AnalyticsEvent& e) {
    TraceEvent(e);
    state.backend->Send(e);
}

// Suppression is tested first, so a suppressed event is not queued either; events already waiting
// stay and still go out at Initialize. The time is stamped here rather than at delivery, so a
// queued event keeps the moment it was sent.
void Submit(AnalyticsEvent e) {
    AnalyticsState& state = State();
    if (state.suppressed) return;
    e.time = Time::TimeAsDouble();
    if (state.initialized) {
        Deliver(state, e);
        return;
    }
    // The earliest events are the ones kept: with 10000 waiting, the next one is dropped and
    // logged, and those after it are dropped silently.
    if (state.waiting.size() >= Analytics::kMaxWaiting) {
        if (!state.reportedOverflow) {
            state.reportedOverflow = true;
            Debug::LogWarning("analytics: " + std::to_string(Analytics::kMaxWaiting) +
                              " events wait for Initialize; later ones are dropped");
        }
        return;
    }
    state.waiting.push_back(std::move(e));
}

}  // namespace

void Analytics::Initialize() {
    AnalyticsState& state = State();
    if (state.initialized) return;
    // Set before anything is sent, so an event submitted from inside Begin or Send is delivered
    // directly instead of joining the queue.
    state.initialized = true;
    state.backend->Begin();
    // The queue is moved out first, so the loop walks a vector that no other call can change.
    std::vector<AnalyticsEvent> waiting = std::move(state.waiting);
    state.waiting.clear();
    for (const AnalyticsEvent& e : waiting) Deliver(state, e);
}

bool Analytics::IsInitialized() noexcept {
    return State().initialized;
}

void Analytics::Shutdown() {
    AnalyticsState& state = State();
    // Events can wait only while the service is not initialised, so a non-empty queue here means
    // Initialize never ran for them.
    if (!state.waiting.empty()) {
        const std::size_t count = state.waiting.size();
        Debug::LogWarning("analytics: " + std::to_string(count) + (count == 1 ? " event was" : " events were") +
                          " never sent: the service was not initialised");
    }
    // End must reach the back end that ran the session, so it comes before the pointer returns to
    // the local log. With the session over, UseDefaultFile resets the setting without opening a
    // file.
    if (state.initialized) state.backend->End();
    state.initialized = false;
    state.waiting.clear();
    state.reportedOverflow = false;
    state.suppressed = false;
    state.config.clear();
    state.backend = &state.local;
    state.local.UseDefaultFile();
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view name1, std::string_view name2,
                                 std::optional<int> score) {
    if (name1.empty()) {
        Debug::LogWarning("analytics: a progression event without a name is refused");
        return;
    }
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = status;
    e.name1 = name1;
    e.name2 = name2;
    e.score = score;
    Submit(std::move(e));
}

void Analytics::DesignEvent(std::string_view id, std::optional<float> value) {
    if (id.empty()) {
        Debug::LogWarning("analytics: a design event without an id is refused");
        return;
    }
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.id = id;
    e.value = value;
    Submit(std::move(e));
}

std::size_t Analytics::WaitingCount() noexcept {
    return State().waiting.size();
}

void Analytics::DiscardWaiting() noexcept { State().waiting.clear(); }

std::string Analytics::RemoteConfig(std::string_view key, std::string_view def) {
    const auto& config = State().config;
    if (auto it = config.find(key); it != config.end()) return it->second;
    return std::string(def);
}

void Analytics::SetSuppressed(bool suppressed) noexcept { State().suppressed = suppressed; }

bool Analytics::Suppressed() noexcept { return State().suppressed; }

Analytics::RemoteValues Analytics::RemoteConfigValues() { return State().config; }

void Analytics::SetRemoteConfig(RemoteValues values) { State().config = std::move(values); }

bool Analytics::LoadRemoteConfig(const fs::path& file) {
    auto& config = State().config;
    // Cleared before any check, so every refusal leaves an empty map and RemoteConfig falls back
    // to its defaults.
    config.clear();
    if (file.empty()) return false;
    const std::string name = file.string();
    auto refuse = [&name](const std::string& why) {
        Debug::LogWarning("remote configuration " + name + " " + why + "; every key gives its default");
        return false;
    };
    // Only a regular file is read, without waiting on a named pipe, and only so much of it.
    const FileSystem::ReadResult read = FileSystem::Native().Read(file, static_cast<std::size_t>(kMaxConfigBytes));
    if (read.missing) return refuse("does not exist");
    if (!read.error.empty()) return refuse("cannot be read (" + read.error + ")");
    return LoadRemoteConfigText(read.text, name);
}

bool Analytics::LoadRemoteConfigText(std::string_view text, std::string_view source) {
    auto& config = State().config;
    config.clear();
    const std::string name(source);
    auto refuse = [&name](const std::string& why) {
        Debug::LogWarning("remote configuration " + name + " " + why + "; every key gives its default");
        return false;
    };
    std::string why;
    const nlohmann::json root = JsonInput::Parse(text, why);
    // The parser reports failure through the text in why, so that is tested before root is looked
    // at.
    if (!why.empty()) return refuse("is " + why);
    if (!root.is_object()) return refuse("is not a JSON object");
    // One bad value does not spoil the rest: {"a":"1","b":2} stores a, logs b and still returns
    // true.
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            config.emplace(key, value.get<std::string>());
        } else {
            Debug::LogWarning("remote configuration " + name + ": " + Debug::Quote(key) + " holds " +
                              value.type_name() + ", not a string; its default serves");
        }
    }
    return true;
}

void Analytics::SetLogFile(fs::path file) {
    State().local.SetFile(std::move(file));
}

void Analytics::DisableLogFile() {
    State().local.SetFile({});
}

void Analytics::SetBackend(AnalyticsBackend* backend) {
    AnalyticsState& state = State();
    AnalyticsBackend* next = backend != nullptr ? backend : &state.local;
    // Setting the current back end again must not end and restart its session, which would give
    // the local log a new session id.
    if (next == state.backend) return;
    if (state.initialized) state.backend->End();
    state.backend = next;
    if (state.initialized) state.backend->Begin();
}

AnalyticsLog& Analytics::LocalLog() noexcept {
    return State().local;
}

}  // namespace hl
