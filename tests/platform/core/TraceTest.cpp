/*
 * Pins down the trace's output format, its line limit, its digest and its handling of sinks. Most
 * tests write events into a memory stream, close the trace so the bytes are flushed, split the
 * text into lines, and compare them raw or parsed as JSON. The trace and its clock are static, so
 * the fixtures close the trace after each test, and the in-memory one also resets the clock. A
 * second fixture works on real paths and streams, where opening can be refused and writing can
 * fail.
 */
#include "platform/core/Trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace hl {
namespace {

using nlohmann::json;

// The UTF-8 bytes of the ellipsis character, which marks the end of a cut string. It takes three
// bytes, so the tests strip it by size.
const std::string kEllipsis = "\xE2\x80\xA6";

// Returns the lines without their newlines: "a\nb\n" gives "a" and "b". A last line without a
// newline fails the test and is left out, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "every line ends with a newline";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Captures the trace in memory; Lines() closes the trace and returns what was written.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream allocates the buffer itself and brings data_ and size_ up to date only when
        // it is flushed or closed, so both are stale until then.
        stream_ = open_memstream(&data_, &size_);
        ASSERT_NE(stream_, nullptr);
        Trace::Open(stream_);
        // Gives every test the same starting clock, which is why the expected lines can begin with
        // frame 0 and t 0.
        Trace::SetClock(0, 0.0);
    }
    void TearDown() override {
        (void)Trace::Close();
        Trace::SetClock(0, 0.0);
        // The trace has let go of the stream by now. The stream is closed before the buffer is
        // freed, since closing may still write to that buffer.
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(data_);
    }

    // Closing the trace flushes the stream, which makes data_ and size_ current. Events written
    // after this call no longer reach the stream.
    std::string Text() {
        EXPECT_TRUE(Trace::Close());
        return std::string(data_, size_);
    }
    std::vector<std::string> Lines() { return SplitLines(Text()); }
    // The single line written, parsed.
    json OnlyEvent() {
        const std::vector<std::string> lines = Lines();
        EXPECT_EQ(lines.size(), 1u);
        // The expectation above does not stop the test, so this keeps front() off an empty vector.
        if (lines.empty()) return json();
        return json::parse(lines.front());
    }

    std::FILE* stream_ = nullptr;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

TEST_F(TraceTest, AnEventIsOneLineWithClockAndNameFirstAndFieldsInTheOrderAdded) {
    double t = 0.0;
    // Adding up 1/60 twelve times, as a frame loop would, may leave a tiny error in t. The
    // expected lines still show 0.2, because the clock is rounded like other numbers.
    for (int i = 0; i < 12; ++i) t += 1.0 / 60.0;
    Trace::SetClock(12, t);
    Trace::Event("sound").Str("type", "BtnClick").Num("vol", 0.5).Int("ms", 30).Bool("loop", true).Bool("off", false);
    const std::vector<long long> pattern{0, 100, -50};
    const std::vector<std::string> names{"Level", "1"};
    // The last array has no elements and must still be printed, as [].
    Trace::Event("vibrate").IntArray("pattern", pattern).StrArray("names", names).IntArray("empty", {});
    Trace::Log("hello");

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The raw text is compared, not the parsed object, because the order of the fields is part of
    // what is checked.
    EXPECT_EQ(lines[0],
              R"({"frame":12,"t":0.2,"ev":"sound","type":"BtnClick","vol":0.5,"ms":30,"loop":true,"off":false})");
    EXPECT_EQ(lines[1], R"({"frame":12,"t":0.2,"ev":"vibrate","pattern":[0,100,-50],"names":["Level","1"],"empty":[]})");
    EXPECT_EQ(lines[2], R"({"frame":12,"t":0.2,"ev":"log","text":"hello"})");
}

TEST_F(TraceTest, ArraysAcceptAnyRangeOfIntegersOrStrings) {
    const int ints[] = {3, 4};
    const std::vector<unsigned short> shorts{5};
    const char* cstrings[] = {"a", "b"};
    const std::vector<std::string_view> views{"c"};
    // One call for each kind of source: a C array, a vector of a narrower integer type, a braced
    // list, C strings and string views.
    Trace::Event("arrays")
        .IntArray("ints", ints)
        .IntArray("shorts", shorts)
        .IntArray("list", {7, 8})
        .StrArray("cstrings", cstrings)
        .StrArray("views", views)
        .StrArray("list2", {"d", "e"});
    const json event = OnlyEvent();
    EXPECT_EQ(event["ints"], json({3, 4}));
    EXPECT_EQ(event["shorts"], json({5}));
    EXPECT_EQ(event["list"], json({7, 8}));
    EXPECT_EQ(event["cstrings"], json({"a", "b"}));
    EXPECT_EQ(event["views"], json({"c"}));
    EXPECT_EQ(event["list2"], json({"d", "e"}));
}

TEST_F(TraceTest, ExplicitWriteWritesOnceAndTheBuilderWritesAtTheEndOfItsScope) {
    {
        // Holding the builder in a variable keeps the line open until Write() or the end of the
        // scope. The chained calls in other tests use a temporary, so their line is written at the
        // semicolon.
        auto event = Trace::Event("first");
        event.Int("n", 1);
        event.Write();
        event.Int("ignored", 2);  // after Write the builder is spent
    }
    {
        auto event = Trace::Event("second");
        event.Int("n", 2);
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Compares the whole object, so a stray "ignored" field would show.
    EXPECT_EQ(json::parse(lines[0]), json::parse(R"({"frame":0,"t":0,"ev":"first","n":1})"));
    EXPECT_EQ(json::parse(lines[1])["ev"], "second");
}

struct NumberCase {
    double value;
    const char* text;
};

TEST_F(TraceTest, NumbersAreRoundedToMicrosAndPrintedInShortestForm) {
    // Values are rounded to six decimals first: 123456.7890123 becomes 123456.789012, and 1e-7
    // becomes 0. Negative zero, given or reached by rounding -1e-7, prints without its sign. JSON
    // has no NaN or infinity, so those become null.
    const NumberCase cases[] = {
        {0.1 + 0.2, "0.3"},
        {0.5, "0.5"},
        {2.0, "2"},
        {-3.25, "-3.25"},
        {-0.0, "0"},
        {1e-7, "0"},
        {-1e-7, "0"},
        {1.0 / 3.0, "0.333333"},
        {2.0 / 3.0, "0.666667"},
        {static_cast<double>(0.1f), "0.1"},
        {static_cast<double>(9.81f), "9.81"},
        {123456.7890123, "123456.789012"},
        {0.000123, "0.000123"},
        {1e-6, "1e-06"},
        {1e20, "1e+20"},
        {12345678901.5, "12345678901.5"},  // beyond the rounding range: printed as it is
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const NumberCase& c : cases) Trace::Event("n").Num("v", c.value);
    // The limits of a 64-bit integer must come out digit for digit, without passing through a
    // double, which cannot hold all of them exactly.
    Trace::Event("i")
        .Int("min", std::numeric_limits<long long>::min())
        .Int("max", std::numeric_limits<long long>::max())
        .Int("zero", 0);

    const std::vector<std::string> lines = Lines();
    // One line for each number case, plus the integer line.
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Compared as text, because parsing would hide the printed form: 2 and 2.0 are equal once
        // read.
        EXPECT_EQ(lines[i], std::string(R"({"frame":0,"t":0,"ev":"n","v":)") + cases[i].text + "}")
            << "value " << cases[i].value;
        json parsed;
        EXPECT_NO_THROW(parsed = json::parse(lines[i])) << lines[i];
    }
    EXPECT_EQ(lines.back(),
              R"({"frame":0,"t":0,"ev":"i","min":-9223372036854775808,"max":9223372036854775807,"zero":0})");
}

TEST_F(TraceTest, TheClockPrintsTheSameWayAsOtherNumbers) {
    // The largest frame number shows that the counter is printed as unsigned, and a time that is
    // not a number becomes null as in any field.
    Trace::SetClock(std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<double>::quiet_NaN());
    Trace::Event("a");
    double t = 0.0;
    // Ninety steps of 1/60 come to about 1.5, which must print without a trail of digits.
    for (int i = 0; i < 90; ++i) t += 1.0 / 60.0;
    Trace::SetClock(90, t);
    Trace::Event("b");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"frame":18446744073709551615,"t":null,"ev":"a"})");
    EXPECT_EQ(lines[1], R"({"frame":90,"t":1.5,"ev":"b"})");
}

struct EscapeCase {
    // A std::string rather than a C string, so that a case can hold a zero byte.
    std::string input;
    std::string parsed;  // what a JSON reader gets back
    const char* raw;  // a fragment the line must contain, or nullptr
};

TEST_F(TraceTest, StringsAreEscapedAndInvalidUtf8IsReplaced) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Where a case has broken UTF-8, each bad byte is replaced by one U+FFFD: the two bytes E2 9C,
    // missing their third, give two. Control characters are escaped and come back unchanged from
    // the parser, while DEL and valid UTF-8 need no escape in JSON.
    const std::vector<EscapeCase> cases = {
        {R"(say "hi")", R"(say "hi")", R"(say \"hi\")"},
        {R"(back\slash)", R"(back\slash)", R"(back\\slash)"},
        {"line\nbreak\ttab\rret\bbs\fff", "line\nbreak\ttab\rret\bbs\fff", R"(line\nbreak\ttab\rret\bbs\fff)"},
        {"\x01\x1f", "\x01\x1f", R"(\u0001\u001f)"},
        {std::string("a\0b", 3), std::string("a\0b", 3), R"(a\u0000b)"},
        {"del\x7f", "del\x7f", nullptr},
        {"h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xBF", "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xBF",
         "h\xC3\xA9llo"},  // UTF-8 passes through unchanged
        {"\xFF", fffd, nullptr},
        {"cut \xC3", "cut " + fffd, nullptr},  // a sequence missing its last byte
        {"\xC0\xAF", fffd + fffd, nullptr},  // overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd, nullptr},  // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, nullptr},  // above U+10FFFF
        {"\xE2\x9C", fffd + fffd, nullptr},
    };
    // The second key contains a quote, so keys are shown to be escaped as well as values.
    for (const EscapeCase& c : cases) Trace::Event("s").Str("v", c.input).Str("k\"ey", "x");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        json event;
        ASSERT_NO_THROW(event = json::parse(lines[i])) << lines[i];
        EXPECT_EQ(event["v"].get<std::string>(), cases[i].parsed);
        EXPECT_EQ(event["k\"ey"], "x");
        if (cases[i].raw != nullptr) {
            EXPECT_NE(lines[i].find(cases[i].raw), std::string::npos) << lines[i];
        }
    }
}

// Repeats `unit` until the text is `bytes` long or more.
std::string Repeat(const std::string& unit, std::size_t bytes) {
    // The result can overshoot by up to one unit less a byte: a 5-byte unit asked for 12 bytes
    // gives 15. The unit must not be empty, or the loop would not end.
    std::string text;
    while (text.size() < bytes) text += unit;
    return text;
}

TEST_F(TraceTest, AStringTooLongForTheLineIsCutAtACharacterAndTheLineStaysValid) {
    // Each unit stresses a different cut: plain bytes, two- and four-byte UTF-8, two- and six-byte escapes.
    const std::string units[] = {"x", "\xC3\xA9", "\xF0\x9F\x8E\xBF", "\"", "\x01", "ab\xC3\xA9\x01"};
    std::vector<std::string> texts;
    for (const std::string& unit : units) {
        // Steps through 160 lengths around the line capacity, one byte at a time, so the cut falls
        // at each possible offset within a unit. Units that grow when escaped reach the limit much
        // earlier.
        for (std::size_t length = Trace::kLineCapacity - 120; length < Trace::kLineCapacity + 40; ++length) {
            texts.push_back(Repeat(unit, length));
            Trace::Event("log").Str("text", texts.back()).Int("after", 1);
        }
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), texts.size());
    // Count the uncut and the cut lines, so the checks at the end can prove that the lengths
    // really reached both cases.
    std::size_t whole = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The added 1 is the newline that SplitLines removed; the capacity includes it.
        ASSERT_LE(line.size() + 1, Trace::kLineCapacity);
        json event;
        // The parser rejects broken UTF-8 and unfinished escapes, so this also proves that no
        // character or escape was split.
        ASSERT_NO_THROW(event = json::parse(line)) << line;
        const std::string text = event["text"].get<std::string>();
        if (!event.contains("truncated")) {
            ++whole;
            EXPECT_EQ(text, texts[i]);
            EXPECT_EQ(event["after"], 1);
            continue;
        }
        EXPECT_EQ(event["truncated"], true);
        EXPECT_FALSE(event.contains("after")) << "fields after a cut are dropped";
        // At most 32 bytes may stay unused, so a cut cannot simply throw away far more text than
        // it has to.
        EXPECT_GE(line.size() + 1, Trace::kLineCapacity - 32) << "a cut fills the line";
        if (text == texts[i]) continue;  // the string fitted, only the field after it did not
        ++cut;
        ASSERT_GE(text.size(), kEllipsis.size());
        // What is left without the ellipsis must match the start of the original text.
        const std::string kept = text.substr(0, text.size() - kEllipsis.size());
        EXPECT_EQ(text.substr(kept.size()), kEllipsis);
        EXPECT_EQ(texts[i].compare(0, kept.size(), kept), 0) << "the kept part is a prefix of the string";
    }
    EXPECT_GT(whole, 0u);
    EXPECT_GT(cut, 0u);
}

TEST_F(TraceTest, AnArrayTooLongForTheLineKeepsWholeElementsAndCloses) {
    // Each number takes nine digits and a comma, so a thousand need about 10000 bytes and cannot
    // fit in the line.
    const std::vector<long long> numbers(1000, 123456789);
    const std::vector<std::string> strings(400, "name");
    // The first element alone overflows the line. It is cut inside and marked with the ellipsis,
    // while the second is left out.
    const std::vector<std::string> oneLong{std::string(3000, 'y'), "never"};
    Trace::Event("ints").Str("before", "b").IntArray("pattern", numbers).Int("repeat", -1);
    Trace::Event("strs").StrArray("names", strings).Str("after", "a");
    Trace::Event("long").StrArray("names", oneLong);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);

    const json ints = json::parse(lines[0]);
    EXPECT_EQ(ints["before"], "b");
    ASSERT_TRUE(ints["pattern"].is_array());
    EXPECT_GT(ints["pattern"].size(), 100u);
    EXPECT_LT(ints["pattern"].size(), numbers.size());
    // A number cut in the middle would still be valid JSON but a wrong value, so each kept element
    // is compared.
    for (const json& v : ints["pattern"]) EXPECT_EQ(v, 123456789);
    EXPECT_FALSE(ints.contains("repeat"));
    EXPECT_EQ(ints["truncated"], true);

    const json strs = json::parse(lines[1]);
    EXPECT_LT(strs["names"].size(), strings.size());
    for (const json& v : strs["names"]) EXPECT_EQ(v, "name");
    EXPECT_FALSE(strs.contains("after"));
    EXPECT_EQ(strs["truncated"], true);

    const json longOne = json::parse(lines[2]);
    // An array of strings shortens its element only here, where the very first one does not fit.
    ASSERT_EQ(longOne["names"].size(), 1u);
    const std::string first = longOne["names"][0].get<std::string>();
    EXPECT_EQ(first.substr(first.size() - kEllipsis.size()), kEllipsis);
    EXPECT_EQ(longOne["truncated"], true);
    for (const std::string& line : lines) EXPECT_LE(line.size() + 1, Trace::kLineCapacity);
}

TEST_F(TraceTest, AnOverlongEventNameOrKeyStillGivesValidJson) {
    // The name comes after the clock, so the frame must survive even when the name fills the rest
    // of the line.
    Trace::Event(std::string(3000, 'e')).Int("n", 1);
    Trace::Event("k").Str("a", "1").Int(std::string(3000, 'k'), 2).Str("b", "3");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first["frame"], 0);
    EXPECT_EQ(first["truncated"], true);
    const json second = json::parse(lines[1]);
    EXPECT_EQ(second["a"], "1");
    // Once a field has overflowed, later ones are dropped even if they are short, so a reader
    // never finds a gap in the middle of a line without the mark.
    EXPECT_FALSE(second.contains("b"));
    EXPECT_EQ(second["truncated"], true);
}

TEST_F(TraceTest, TheDigestHashesExactlyTheBytesWrittenWithOrWithoutASink) {
    // FNV-1a 64 of the written text, computed here the slow way.
    const auto fnv = [](const std::string& text) {
        std::uint64_t h = 14695981039346656037ull;
        // The bytes are taken as unsigned, or those from 0x80 up would be sign-extended before the
        // xor. The product wraps at 64 bits, as the hash requires.
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        return h;
    };
    Trace::SetDigest(true);
    Trace::Event("one").Int("n", 1);
    // Only the digest pauses here; the line still goes to the sink.
    Trace::SuspendDigest(true);
    Trace::Log("a note that stays out of the digest");
    Trace::SuspendDigest(false);
    Trace::Event("two");
    const std::uint64_t withSink = Trace::Digest();
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u) << "a suspended digest still writes the line";
    // The newlines are hashed too, and lines[1], written during the pause, is not.
    EXPECT_EQ(withSink, fnv(lines[0] + "\n" + lines[2] + "\n"));

    // No sink: the digest alone keeps the trace enabled, and the same events hash the same.
    Trace::SetDigest(true);
    EXPECT_TRUE(Trace::Enabled());
    Trace::Event("one").Int("n", 1);
    Trace::Event("two");
    EXPECT_EQ(Trace::Digest(), withSink);
    Trace::Event("three");
    EXPECT_NE(Trace::Digest(), withSink);
    // With neither a sink nor a digest left, the trace counts as disabled.
    Trace::SetDigest(false);
    EXPECT_FALSE(Trace::Enabled());
}

TEST_F(TraceTest, NothingIsWrittenWhileTheTraceIsClosed) {
    Trace::Event("before");
    ASSERT_TRUE(Trace::Close());
    EXPECT_FALSE(Trace::Enabled());
    Trace::Event("closed").Str("a", "b").IntArray("p", {1, 2});
    Trace::Log("closed");
    {
        // This builder is created, filled and destroyed while the trace is closed, and must leave
        // nothing behind.
        auto pending = Trace::Event("pending");
        pending.Int("n", 1);
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["ev"], "before");
}

TEST_F(TraceTest, ALineBuiltWhileTheTraceClosesIsDropped) {
    {
        auto event = Trace::Event("late");
        // The line was begun while the trace was open, but it would be written only at the end of
        // the scope, when there is no sink any more.
        ASSERT_TRUE(Trace::Close());
        event.Int("n", 1);
    }
    EXPECT_TRUE(Lines().empty());
}

TEST_F(TraceTest, ClosingFlushesButDoesNotCloseAStreamTheCallerOwns) {
    Trace::Event("one");
    ASSERT_TRUE(Trace::Close());
    // Reads the buffer directly, without a flush of its own, so the text can be there only because
    // Close() flushed it.
    EXPECT_NE(std::string(data_, size_).find("\"ev\":\"one\""), std::string::npos) << "flushed at close";
    EXPECT_GT(std::fputs("still open\n", stream_), 0);
    // The memory stream shows new text in data_ only after a flush.
    EXPECT_EQ(std::fflush(stream_), 0);
    EXPECT_NE(std::string(data_, size_).find("still open"), std::string::npos);
}

// Gives each test a path of its own in the temporary folder and removes the file afterwards, once
// the trace has let go of it.
class TraceFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        (void)Trace::Close();
        // Takes the error instead of throwing, since a test may never have created the file.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // One file per test process: ctest runs the tests of this suite side by side.
    std::string path_ = ::testing::TempDir() + "highline_trace_test_" + std::to_string(::getpid()) + ".jsonl";
};

TEST_F(TraceFileTest, OpeningAPathReplacesTheFileAndCloseLeavesCompleteLines) {
    { std::ofstream(path_) << "old content\n"; }
    ASSERT_TRUE(Trace::Open(path_));
    EXPECT_TRUE(Trace::Enabled());
    Trace::SetClock(3, 0.05);
    Trace::Event("scene").Int("index", 1);
    // The trace is still open here, so without the flush the line could be waiting in a buffer
    // when the file is read.
    Trace::Flush();
    EXPECT_EQ(Read(path_), "{\"frame\":3,\"t\":0.05,\"ev\":\"scene\",\"index\":1}\n");
    Trace::Event("scene").Int("index", 2);
    EXPECT_TRUE(Trace::Close());
    EXPECT_EQ(SplitLines(Read(path_)).size(), 2u);
    EXPECT_TRUE(Trace::Close()) << "closing a closed trace is harmless";
}

TEST_F(TraceFileTest, APathThatCannotBeOpenedLeavesTheTraceClosed) {
    ASSERT_TRUE(Trace::Open(path_));
    // A failed open does not fall back to the earlier sink: that one is closed, and the event
    // below goes nowhere.
    EXPECT_FALSE(Trace::Open(::testing::TempDir() + "no_such_dir/trace.jsonl"));
    EXPECT_FALSE(Trace::Enabled());
    Trace::Event("lost");
    EXPECT_TRUE(Trace::Close());
    EXPECT_EQ(Read(path_), "") << "the earlier sink was closed, and nothing went to it afterwards";
}

TEST_F(TraceFileTest, CloseReportsLinesThatNeverReachedTheDisk) {
    // Every write to this Linux device fails as if the disk were full; systems without it skip the
    // test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    Trace::Open(full);
    // These few short lines can all sit in the stream's buffer, so the failure may come to light
    // only when Close() flushes.
    for (int i = 0; i < 10; ++i) Trace::Event("sound").Str("type", "BtnClick");
    EXPECT_FALSE(Trace::Close());
    // The trace did not open this stream itself, so closing it is left to the test.
    std::fclose(full);
}

TEST_F(TraceFileTest, OnlyARegularFileIsOpenedAndAPipeWithoutAReaderIsRefusedAtOnce) {
    const std::string folder = ::testing::TempDir() + "highline_trace_kinds_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // Opening a pipe for writing normally waits for a reader. There is none here, so a trace that
    // opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    // A pipe, a folder and a device: three things that exist but are not regular files.
    for (const std::string& path : {folder + "/pipe", folder, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(Trace::Open(path, &error));
        EXPECT_EQ(error, "not a regular file");
        EXPECT_FALSE(Trace::Enabled());
    }
    // Opening a path replaces an old file, so this checks that a refused path is left as it was.
    EXPECT_EQ(std::filesystem::status(folder + "/pipe").type(), std::filesystem::file_type::fifo);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hl
