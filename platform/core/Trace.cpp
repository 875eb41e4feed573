/*
 * Builds JSON lines in a builder's own buffer and passes each finished line to WriteLine, which
 * feeds the running digest and the open sink, either of which may be absent. Sink and digest state
 * are shared by all threads and change only under gSinkMutex. After a change of sink or digest
 * switch, UpdateEnabledLocked refreshes the atomic flag that Event reads without the lock. Inside
 * a builder, a field or array element that does not fit is rolled back to its starting mark, and
 * the builder then refuses further fields.
 */
#include "platform/core/Trace.h"

#include <cassert>
#include <cstring>
#include <exception>
#include <mutex>

#include "platform/core/OutputFile.h"

namespace hl {

namespace {

constexpr std::string_view kTruncatedTail = ",\"truncated\":true";
constexpr std::string_view kLineEnd = "}\n";
// 2048 - 17 - 2 = 2029 bytes for header and fields. JsonWriter is given only this much, so Finish
// can append both endings without a check.
constexpr std::size_t kUsable = Trace::kLineCapacity - kTruncatedTail.size() - kLineEnd.size();

// The sink. Lines are written under the lock so that a sink closed on one thread is never
// written by another; building a line takes no lock.
std::mutex gSinkMutex;
std::FILE* gSink = nullptr;
bool gSinkOwned = false;
// Sticky: one short write or failed flush marks the whole sink, until CloseLocked reports and
// clears it.
bool gSinkFailed = false;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
bool gDigestOn = false;
bool gDigestSuspended = false;
std::uint64_t gDigest = kFnvOffset;
// Files the trace opens itself get this buffer, so that writing never allocates one.
char gFileBuffer[1 << 16];

// The caller holds gSinkMutex and must call UpdateEnabledLocked afterwards, since this leaves
// enabled_ alone. With no sink open it returns true.
bool CloseLocked() noexcept {
    if (gSink == nullptr) return true;
    bool ok = !gSinkFailed;
    if (gSinkOwned) {
        // The call stands before "&& ok" so that the file is closed even after an earlier failure.
        ok = std::fclose(gSink) == 0 && ok;
    } else {
        ok = std::fflush(gSink) == 0 && ok;
    }
    gSink = nullptr;
    gSinkOwned = false;
    gSinkFailed = false;
    return ok;
}

}  // namespace

// --- sink ---

void Trace::UpdateEnabledLocked() noexcept { enabled_.store(gSink != nullptr || gDigestOn); }

// Any earlier sink is closed first and its result dropped; call Close to learn it. A null stream
// just leaves no sink.
void Trace::Open(std::FILE* stream) noexcept {
    const std::lock_guard lock(gSinkMutex);
    (void)CloseLocked();
    gSink = stream;
    UpdateEnabledLocked();
}

bool Trace::Open(const std::string& path, std::string* error) noexcept {
    const std::lock_guard lock(gSinkMutex);
    (void)CloseLocked();
    // Done before the attempt, so that a failed open returns with the flag already matching the
    // closed sink.
    UpdateEnabledLocked();
    std::string why;
    std::FILE* file = nullptr;
    try {
        file = OutputFile::Open(path, OutputFile::Mode::Replace, why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (file == nullptr) {
        if (error != nullptr) *error = std::move(why);
        return false;
    }
    // setvbuf must come before any other operation on the stream. One shared buffer is enough
    // because CloseLocked has already closed the previous file that used it.
    std::setvbuf(file, gFileBuffer, _IOFBF, sizeof gFileBuffer);
    gSink = file;
    gSinkOwned = true;
    UpdateEnabledLocked();
    return true;
}

void Trace::OpenStdout() noexcept { Open(stdout); }

bool Trace::Close() noexcept {
    const std::lock_guard lock(gSinkMutex);
    const bool ok = CloseLocked();
    UpdateEnabledLocked();
    return ok;
}

// The hash restarts when switching off too, so read Digest() before SetDigest(false). A suspension
// is left as it was.
void Trace::SetDigest(bool on) noexcept {
    const std::lock_guard lock(gSinkMutex);
    gDigestOn = on;
    gDigest = kFnvOffset;
    UpdateEnabledLocked();
}

void Trace::SuspendDigest(bool suspended) noexcept {
    const std::lock_guard lock(gSinkMutex);
    gDigestSuspended = suspended;
}

std::uint64_t Trace::Digest() noexcept {
    const std::lock_guard lock(gSinkMutex);
    return gDigest;
}

void Trace::Flush() noexcept {
    const std::lock_guard lock(gSinkMutex);
    if (gSink != nullptr && std::fflush(gSink) != 0) gSinkFailed = true;
}

// Relaxed order is enough for a hint: WriteLine looks at gSink again under the lock.
bool Trace::Enabled() noexcept { return enabled_.load(std::memory_order_relaxed); }

void Trace::SetClock(std::uint64_t frame, double time) noexcept {
    frame_.store(frame, std::memory_order_relaxed);
    time_.store(time, std::memory_order_relaxed);
}

// The temporary builder dies at the end of the statement, and its destructor writes the line.
void Trace::Log(std::string_view text) noexcept { Event("log").Str("text", text); }

void Trace::WriteLine(const char* line, std::size_t length) noexcept {
    const std::lock_guard lock(gSinkMutex);
    // Comes before the sink check, so that the digest also runs with no sink open.
    if (gDigestOn && !gDigestSuspended) {
        // FNV-1a order: XOR the byte in, then multiply, wrapping at 64 bits. The cast keeps bytes
        // above 0x7F from being sign-extended into the high bits.
        for (std::size_t i = 0; i < length; ++i) gDigest = (gDigest ^ static_cast<unsigned char>(line[i])) * kFnvPrime;
    }
    if (gSink == nullptr) return;
    if (std::fwrite(line, 1, length, gSink) != length) gSinkFailed = true;
}

// --- event builder ---

Trace::EventBuilder::EventBuilder(std::string_view ev, std::uint64_t frame, double time) noexcept
    : out_(buffer_, kUsable), active_(true) {
    // The header always fits: only "ev" can be long, and PutQuoted cuts it.
    (void)out_.Raw("{\"frame\":");
    (void)out_.UInt(frame);
    (void)out_.Raw(",\"t\":");
    (void)out_.Number(time);
    (void)out_.Raw(",\"ev\":");
    (void)PutQuoted(ev, 0);
}

// A string that was cut still counts as written: PutQuoted has marked the line full, so the next
// Add call only records the truncation. Rollback happens when the key or even a cut value has no
// room.
void Trace::EventBuilder::AddStr(std::string_view key, std::string_view value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = out_.Size();
    if (!BeginField(key) || !PutQuoted(value, 0)) RollBack(mark);
}

void Trace::EventBuilder::AddNum(std::string_view key, double value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = out_.Size();
    // A number is never cut, as a shortened one would be a wrong value; the comma, key and digits
    // go together.
    if (!BeginField(key) || !out_.Number(value)) RollBack(mark);
}

void Trace::EventBuilder::AddInt(std::string_view key, long long value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = out_.Size();
    if (!BeginField(key) || !out_.Int(value)) RollBack(mark);
}

void Trace::EventBuilder::AddBool(std::string_view key, bool value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = out_.Size();
    if (!BeginField(key) || !out_.Bool(value)) RollBack(mark);
}

void Trace::EventBuilder::Finish() noexcept {
    // The tail was kept free from the start, so these always fit.
    std::size_t length = out_.Size();
    assert(length <= kUsable);
    if (truncated_) {
        std::memcpy(buffer_ + length, kTruncatedTail.data(), kTruncatedTail.size());
        length += kTruncatedTail.size();
    }
    std::memcpy(buffer_ + length, kLineEnd.data(), kLineEnd.size());
    length += kLineEnd.size();
    // Cleared so that the destructor does not write the same line again after an explicit Write().
    active_ = false;
    WriteLine(buffer_, length);
}

bool Trace::EventBuilder::PutQuoted(std::string_view text, std::size_t keepFree) noexcept {
    switch (out_.StringOrCut(text, keepFree)) {
        case JsonWriter::Fit::Whole: return true;
        case JsonWriter::Fit::Cut: MarkFull(); return true;
        case JsonWriter::Fit::None: break;
    }
    return false;
}

// The comma is right even for the first added field, because the header ends with "ev". On false a
// part may already be written, hence the callers' marks.
bool Trace::EventBuilder::BeginField(std::string_view key) noexcept {
    return out_.Raw(",") && out_.Key(key);
}

// On false nothing of the array remains and the caller must not call EndArray.
bool Trace::EventBuilder::BeginArray(std::string_view key) noexcept {
    if (full_) {
        truncated_ = true;
        return false;
    }
    const std::size_t mark = out_.Size();
    // The closing ']' is kept free from here on.
    if (!BeginField(key) || !out_.Raw("[") || !out_.Fits(1)) {
        RollBack(mark);
        return false;
    }
    arrayCount_ = 0;
    return true;
}

bool Trace::EventBuilder::IntElement(long long value) noexcept {
    if (full_) return false;
    const std::size_t mark = out_.Size();
    // With 2027 of 2029 bytes used, ",7" would fit but leave no room for ']'. The element is
    // rolled back to 2027, and EndArray closes the array at 2028.
    if ((arrayCount_ > 0 && !out_.Raw(",")) || !out_.Int(value) || !out_.Fits(1)) {
        RollBack(mark);
        return false;
    }
    ++arrayCount_;
    return true;
}

bool Trace::EventBuilder::StrElement(std::string_view value) noexcept {
    if (full_) return false;
    const std::size_t mark = out_.Size();
    if ((arrayCount_ > 0 && !out_.Raw(",")) || !PutQuoted(value, 1)) {
        RollBack(mark);
        return false;
    }
    ++arrayCount_;
    // A cut element stays in the array and is counted, but false ends the caller's loop.
    return !full_;
}

void Trace::EventBuilder::EndArray() noexcept {
    // BeginArray and every element kept this byte free.
    const bool closed = out_.Raw("]");
    assert(closed);
    (void)closed;
}

}  // namespace hl
