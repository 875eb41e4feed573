/*
 * Checks a JSON writer that targets either a growing string or a fixed buffer. One table of calls
 * with their expected text feeds both targets, first with ample room and then at every capacity up
 * to the full length, to show that a call writes all its bytes or none. Further tests cover
 * rolling back to an earlier size and cutting a long string so that the result still parses and
 * leaves the requested room.
 */
#include "platform/core/JsonWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hl {
namespace {

using nlohmann::json;

// Three bytes in UTF-8, and written unescaped, so the size sums below count it as three.
const std::string kEllipsis = "\xE2\x80\xA6";

// One call on a writer, and the text it gives on its own.
struct Piece {
    const char* name;
    std::function<bool(JsonWriter&)> write;
    std::string text;
};

std::vector<Piece> Pieces() {
    // The texts joined together are not valid JSON; only the bytes matter. The double sum 0.1 +
    // 0.2 is slightly above 0.3 but must print as 0.3, infinity becomes null, and the invalid byte
    // 0xFF turns into the three-byte replacement character. The control case passes its length
    // because its second character is a zero byte.
    return {
        {"raw", [](JsonWriter& w) { return w.Raw("{"); }, "{"},
        {"key", [](JsonWriter& w) { return w.Key("k\"ey"); }, R"("k\"ey":)"},
        {"number", [](JsonWriter& w) { return w.Number(0.1 + 0.2); }, "0.3"},
        {"whole number", [](JsonWriter& w) { return w.Number(-2.0); }, "-2"},
        {"not finite", [](JsonWriter& w) { return w.Number(std::numeric_limits<double>::infinity()); }, "null"},
        {"int", [](JsonWriter& w) { return w.Int(std::numeric_limits<long long>::min()); },
         "-9223372036854775808"},
        {"uint", [](JsonWriter& w) { return w.UInt(std::numeric_limits<unsigned long long>::max()); },
         "18446744073709551615"},
        {"bool", [](JsonWriter& w) { return w.Bool(false); }, "false"},
        {"string", [](JsonWriter& w) { return w.String("tab\there \xC3\xA9 \xFF"); },
         "\"tab\\there \xC3\xA9 \xEF\xBF\xBD\""},
        {"control", [](JsonWriter& w) { return w.String(std::string("\x01\0", 2)); }, R"("\u0001\u0000")"},
    };
}

TEST(JsonWriterTest, AStringAndAFixedBufferGetTheSameBytes) {
    std::string expected;
    for (const Piece& piece : Pieces()) expected += piece.text;

    std::string grown = "before:";
    JsonWriter toString(grown);
    char buffer[256];
    JsonWriter toBuffer(buffer, sizeof buffer);
    for (const Piece& piece : Pieces()) {
        SCOPED_TRACE(piece.name);
        EXPECT_TRUE(piece.write(toString));
        EXPECT_TRUE(piece.write(toBuffer));
    }
    EXPECT_EQ(grown, "before:" + expected) << "a string writer appends to what the string held";
    EXPECT_EQ(std::string(buffer, toBuffer.Size()), expected);
}

TEST(JsonWriterTest, ACallThatDoesNotFitAFixedBufferWritesNothing) {
    const std::vector<Piece> pieces = Pieces();
    std::string all;
    for (const Piece& piece : pieces) all += piece.text;

    // At every capacity the buffer holds exactly the pieces that fitted whole, in order: a piece
    // that fails leaves no partial bytes, and a shorter one after it may still go in.
    for (std::size_t capacity = 0; capacity <= all.size(); ++capacity) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        // The extra byte is a sentinel past the capacity the writer is told about; it also gives
        // capacity 0 a real buffer.
        std::vector<char> buffer(capacity + 1, '#');
        JsonWriter writer(buffer.data(), capacity);
        std::string expected;
        for (const Piece& piece : pieces) {
            // The expected text grows only by pieces that fit. At capacity 3, "{" goes in, the key
            // and "0.3" do not, "-2" then fills the buffer, and it ends as "{-2".
            const bool fits = expected.size() + piece.text.size() <= capacity;
            EXPECT_EQ(piece.write(writer), fits) << piece.name;
            if (fits) expected += piece.text;
            ASSERT_EQ(writer.Size(), expected.size()) << piece.name;
        }
        EXPECT_EQ(std::string(buffer.data(), writer.Size()), expected);
        EXPECT_EQ(buffer[capacity], '#') << "wrote past the capacity";
    }

    // A writer made without a target has no room, so only empty text succeeds.
    JsonWriter nowhere;
    EXPECT_FALSE(nowhere.Raw("x"));
    EXPECT_TRUE(nowhere.Raw("")) << "nothing always fits";
}

TEST(JsonWriterTest, TruncateGoesBackToAnEarlierSize) {
    std::string text;
    JsonWriter grown(text);
    char buffer[32];
    JsonWriter fixed(buffer, sizeof buffer);
    for (JsonWriter* writer : {&grown, &fixed}) {
        ASSERT_TRUE(writer->Raw("[1"));
        const std::size_t mark = writer->Size();
        ASSERT_TRUE(writer->Raw(",2,3"));
        // The size goes from 6 back to 2, the next call with 12 changes nothing, and the bracket
        // makes it 3.
        writer->Truncate(mark);
        writer->Truncate(mark + 10);  // beyond the end: nothing to drop
        ASSERT_TRUE(writer->Raw("]"));
        EXPECT_EQ(writer->Size(), 3u);
    }
    EXPECT_EQ(text, "[1]");
    EXPECT_EQ(std::string(buffer, 3), "[1]");
}

TEST(JsonWriterTest, AStringTooLongIsCutAfterAWholeCharacterWithRoomLeftBehind) {
    // Plain bytes, a two-byte and a four-byte character, and a six-byte escape, each repeated.
    const std::string units[] = {"x", "\xC3\xA9", "\xF0\x9F\x8E\xBF", "\x01"};
    constexpr std::size_t kCapacity = 40;
    for (const std::string& unit : units) {
        // The repeats run across the point where cutting starts. For "x" with nothing kept free,
        // 37 fit: one bracket, two quotes and 37 letters make 40. At 38 the ellipsis needs room
        // too, so 34 letters stay.
        for (std::size_t repeat = 1; repeat < 40; ++repeat) {
            std::string text;
            for (std::size_t i = 0; i < repeat; ++i) text += unit;
            for (const std::size_t keepFree : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
                SCOPED_TRACE(::testing::Message() << "unit " << json(unit).dump() << " x" << repeat
                                                  << ", keep " << keepFree);
                char buffer[kCapacity];
                JsonWriter writer(buffer, kCapacity);
                ASSERT_TRUE(writer.Raw("["));
                const JsonWriter::Fit fit = writer.StringOrCut(text, keepFree);
                // Even with 7 bytes kept free, the bracket, two quotes and the ellipsis take 13 of
                // the 40, so some output is possible in each case.
                ASSERT_NE(fit, JsonWriter::Fit::None);
                EXPECT_TRUE(writer.Fits(keepFree));
                // Skips the bracket, so the parser sees the string alone; a missing closing quote
                // or a broken escape would make it throw.
                const std::string written(buffer + 1, writer.Size() - 1);
                const std::string parsed = json::parse(written).get<std::string>();
                std::string whole;
                // Measures the full length after escaping, quotes included, since a control
                // character takes six bytes in the output but one in the text.
                ASSERT_TRUE(JsonWriter(whole).String(text));
                if (fit == JsonWriter::Fit::Whole) {
                    EXPECT_EQ(parsed, text);
                    EXPECT_LE(1 + whole.size() + keepFree, kCapacity);
                    continue;
                }
                EXPECT_GT(1 + whole.size() + keepFree, kCapacity) << "cut though it fitted";
                ASSERT_GE(parsed.size(), kEllipsis.size());
                const std::string kept = parsed.substr(0, parsed.size() - kEllipsis.size());
                EXPECT_EQ(parsed.substr(kept.size()), kEllipsis);
                // Sizes are compared after parsing, so a whole number of units means no multi-byte
                // character was split.
                EXPECT_EQ(kept.size() % unit.size(), 0u) << "a character was split";
                EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
                // As much as fits: one more character would not have.
                std::string longer;
                // This text brings its own two quotes. For 38 letters, 34 were kept; 35 would need
                // 1 + 37 + 3 = 41 bytes.
                ASSERT_TRUE(JsonWriter(longer).String(text.substr(0, kept.size() + unit.size())));
                EXPECT_GT(1 + longer.size() + kEllipsis.size() + keepFree, kCapacity);
            }
        }
    }

    char tiny[5];
    JsonWriter writer(tiny, sizeof tiny);
    // Two quotes and the ellipsis fill the five bytes exactly, so none of the text is kept.
    EXPECT_EQ(writer.StringOrCut("long text", 0), JsonWriter::Fit::Cut);
    EXPECT_EQ(std::string(tiny, writer.Size()), "\"" + kEllipsis + "\"");
    JsonWriter full(tiny, sizeof tiny);
    // Keeping one byte free leaves four, too few for that minimum.
    EXPECT_EQ(full.StringOrCut("long text", 1), JsonWriter::Fit::None);
    EXPECT_EQ(full.Size(), 0u) << "nothing is written when not even the ellipsis fits";

    std::string grown;
    EXPECT_EQ(JsonWriter(grown).StringOrCut(std::string(5000, 'y'), 1), JsonWriter::Fit::Whole);
    // The 5000 letters and two quotes; a growing target has no limit to cut at.
    EXPECT_EQ(grown.size(), 5002u) << "a string is never cut";
}

}  // namespace
}  // namespace hl
