#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>

#include "platform/core/JsonWriter.h"

namespace hl {

// The trace: one JSON object a line, written to a process-wide sink. Each line starts with
// "frame", "t" (game time in seconds) and "ev", then the event's fields in the order they were added:
//
//     Trace::Event("sound").Str("type", "BtnClick").Num("vol", 0.5);
//     -> {"frame":12,"t":0.2,"ev":"sound","type":"BtnClick","vol":0.5}
//
// The line is written when the builder goes out of scope (or at Write()). Building and writing
// never allocate: the line is assembled in the builder's own fixed buffer, then written with one
// fwrite. With no sink open a builder does nothing beyond one check per call.
//
// Numbers and strings are written by JsonWriter: doubles are rounded to 1e-6 and printed in their
// shortest round-trip form, so the same run gives the same bytes (0.1 + 0.2 prints 0.3); NaN and
// infinities print as null. Strings are JSON-escaped; invalid UTF-8 bytes are replaced by U+FFFD
// so a line always parses. A line that would exceed
// kLineCapacity loses the tail: a cut string ends in "…", later fields and array elements are
// dropped, and the object ends with "truncated":true.
class Trace {
public:
    static constexpr std::size_t kLineCapacity = 2048;  // bytes per line, '\n' included

    class EventBuilder;

    // --- sink ---
    // Writes to a stream the caller owns; Close flushes it but does not close it.
    static void Open(std::FILE* stream) noexcept;
    // Creates or empties the file at `path` (taken literally; the runner maps "-" to standard
    // output), never waiting on it and never writing into anything but a regular file
    // (OutputFile). On failure the trace stays closed, `error` (when given) says why, and false is
    // returned.
    [[nodiscard]] static bool Open(const std::string& path, std::string* error = nullptr) noexcept;
    static void OpenStdout() noexcept;
    // Flushes and closes the sink. False when any line or the final flush failed to reach it
    // (disk full, closed pipe), so a runner does not report a cut trace as a good one.
    static bool Close() noexcept;
    static void Flush() noexcept;
    // A sink is open or the digest is on: events are built.
    [[nodiscard]] static bool Enabled() noexcept;

    // --- digest ---
    // While on, every line written (to a sink or to none) also feeds a running 64-bit FNV-1a hash
    // of the trace's bytes, so two runs can be compared without keeping their traces. Turning it on
    // starts the hash afresh.
    static void SetDigest(bool on) noexcept;
    [[nodiscard]] static std::uint64_t Digest() noexcept;
    // While suspended, lines still reach the sink but leave the digest alone (notes of a runner
    // about its own input, which a replay of the same run does not repeat).
    static void SuspendDigest(bool suspended) noexcept;

    // Called by the frame loop at the start of every frame; events carry these values.
    static void SetClock(std::uint64_t frame, double time) noexcept;

    // --- events ---
    static EventBuilder Event(std::string_view ev) noexcept;
    // Event "log" with field "text".
    static void Log(std::string_view text) noexcept;

private:
    static void WriteLine(const char* line, std::size_t length) noexcept;
    static void UpdateEnabledLocked() noexcept;

    // Read without the sink's lock: a line being built while the sink closes is dropped in WriteLine.
    static inline std::atomic<bool> enabled_{false};
    static inline std::atomic<std::uint64_t> frame_{0};
    static inline std::atomic<double> time_{0.0};
};

class Trace::EventBuilder {
public:
    ~EventBuilder() { Write(); }
    EventBuilder(const EventBuilder&) = delete;
    EventBuilder& operator=(const EventBuilder&) = delete;

    EventBuilder& Str(std::string_view key, std::string_view value) noexcept {
        if (active_) AddStr(key, value);
        return *this;
    }
    EventBuilder& Num(std::string_view key, double value) noexcept {
        if (active_) AddNum(key, value);
        return *this;
    }
    EventBuilder& Int(std::string_view key, long long value) noexcept {
        if (active_) AddInt(key, value);
        return *this;
    }
    EventBuilder& Bool(std::string_view key, bool value) noexcept {
        if (active_) AddBool(key, value);
        return *this;
    }

    // Any range of integers: std::span<const long long>, std::vector<int>, std::array...
    template <std::ranges::input_range R>
        requires std::integral<std::ranges::range_value_t<R>>
    EventBuilder& IntArray(std::string_view key, const R& values) noexcept {
        if (!active_) return *this;
        if (BeginArray(key)) {
            for (const auto& v : values) {
                if (!IntElement(static_cast<long long>(v))) break;
            }
            EndArray();
        }
        return *this;
    }
    EventBuilder& IntArray(std::string_view key, std::initializer_list<long long> values) noexcept {
        return IntArray<std::initializer_list<long long>>(key, values);
    }

    // Any range of things that convert to std::string_view: std::string, const char*, string_view.
    template <std::ranges::input_range R>
        requires std::convertible_to<std::ranges::range_reference_t<const R&>, std::string_view>
    EventBuilder& StrArray(std::string_view key, const R& values) noexcept {
        if (!active_) return *this;
        if (BeginArray(key)) {
            for (const auto& v : values) {
                if (!StrElement(std::string_view(v))) break;
            }
            EndArray();
        }
        return *this;
    }
    EventBuilder& StrArray(std::string_view key, std::initializer_list<std::string_view> values) noexcept {
        return StrArray<std::initializer_list<std::string_view>>(key, values);
    }

    // Ends the line and writes it; later calls, and the destructor, do nothing.
    void Write() noexcept {
        if (active_) Finish();
    }

private:
    friend class Trace;
    // Inactive: the trace is closed. User-provided so that value-initialisation does not zero the buffer.
    EventBuilder() noexcept {}
    EventBuilder(std::string_view ev, std::uint64_t frame, double time) noexcept;

    void AddStr(std::string_view key, std::string_view value) noexcept;
    void AddNum(std::string_view key, double value) noexcept;
    void AddInt(std::string_view key, long long value) noexcept;
    void AddBool(std::string_view key, bool value) noexcept;
    void Finish() noexcept;

    // These write through out_, which ends at the usable part of the buffer: the tail stays
    // reserved for ',"truncated":true}\n'. On false the caller rolls the whole field back.
    //
    // A quoted string that is cut with "…" when it does not fit (then the line is full), keeping
    // `keepFree` bytes free behind it (an array's ']'). False when not even "…" fits.
    bool PutQuoted(std::string_view text, std::size_t keepFree) noexcept;
    bool BeginField(std::string_view key) noexcept;
    bool BeginArray(std::string_view key) noexcept;
    bool IntElement(long long value) noexcept;
    bool StrElement(std::string_view value) noexcept;
    void EndArray() noexcept;
    void RollBack(std::size_t mark) noexcept {
        out_.Truncate(mark);
        MarkFull();
    }
    void MarkFull() noexcept {
        full_ = true;
        truncated_ = true;
    }

    char buffer_[kLineCapacity];  // left uninitialised: an inactive builder never touches it
    JsonWriter out_;              // into buffer_ while active; writes nowhere otherwise
    std::size_t arrayCount_ = 0;  // elements written into the open array
    bool active_ = false;
    bool full_ = false;
    bool truncated_ = false;
};

inline Trace::EventBuilder Trace::Event(std::string_view ev) noexcept {
    if (!enabled_.load(std::memory_order_relaxed)) return EventBuilder();
    return EventBuilder(ev, frame_.load(std::memory_order_relaxed), time_.load(std::memory_order_relaxed));
}

}  // namespace hl
