/*
 * Pins down the preference file format from both sides, as exact output text and as what the
 * decoder accepts, drops or refuses. Encoding is compared byte for byte, then a wide set of values
 * is sent through Encode and Decode and must come back unchanged. The remaining tests feed
 * handwritten text to Decode and separate three results: a file read whole, a file refused with
 * one error and no values, and a file whose bad entries are listed while the good ones are kept.
 * Decoded maps are compared through a shared helper that looks at float bits.
 */
#include "platform/services/PrefsCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace hl {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Floats compare by their bits, so that -0 differs from 0 and NaN equals itself.
bool SameValues(const PrefMap& a, const PrefMap& b) {
    // Equal sizes let the loop below test only one iterator against its end, as the other cannot
    // run out first.
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        // The type has to match too, so an integer 1 and a float 1.0 under the same name are
        // different. It also means the std::get below cannot throw.
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const auto* f = std::get_if<float>(&ia->second)) {
            if (std::bit_cast<std::uint32_t>(*f) != std::bit_cast<std::uint32_t>(std::get<float>(ib->second)))
                return false;
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

TEST(PrefsCodecTest, EncodeWritesTheFileFormatExactly) {
    // The entries are deliberately not in name order, while the expected text sorts them within
    // each section. NaN and infinity have no JSON number form and are written as strings. The lone
    // byte FF is not valid UTF-8 and comes out as the replacement character, bytes EF BF BD.
    const PrefMap values = {
        {"Coins", std::int32_t{12}},
        {"Min", std::numeric_limits<std::int32_t>::min()},
        {"Sound", 1.0f},
        {"Tenth", 0.1f},
        {"Zero", -0.0f},
        {"Broken", std::numeric_limits<float>::quiet_NaN()},
        {"Far", -kInf},
        {"Scenario", std::string("Manual")},
        {"Text", std::string("say \"hi\"\n\xFF")},
    };
    EXPECT_EQ(PrefsCodec::Encode(values),
              "{\n"
              "  \"version\": 1,\n"
              "  \"ints\": {\n"
              "    \"Coins\": 12,\n"
              "    \"Min\": -2147483648\n"
              "  },\n"
              "  \"floats\": {\n"
              "    \"Broken\": \"nan\",\n"
              "    \"Far\": \"-inf\",\n"
              "    \"Sound\": 1.0,\n"
              "    \"Tenth\": 0.1,\n"
              "    \"Zero\": -0.0\n"
              "  },\n"
              "  \"strings\": {\n"
              "    \"Scenario\": \"Manual\",\n"
              "    \"Text\": \"say \\\"hi\\\"\\n\xEF\xBF\xBD\"\n"
              "  }\n"
              "}\n");
    // An empty map still produces all three sections, each as an empty object.
    EXPECT_EQ(PrefsCodec::Encode({}),
              "{\n  \"version\": 1,\n  \"ints\": {},\n  \"floats\": {},\n  \"strings\": {}\n}\n");
}

TEST(PrefsCodecTest, EveryValueReadsBackExactly) {
    // A float has 24 significant bits, so 16777217 is already rounded to 16777216 here, and that
    // is the value which must return. The explicit length 3 keeps the NUL and the "b" after it;
    // without it the string would end at "a".
    PrefMap values = {
        {"i-max", std::numeric_limits<std::int32_t>::max()},
        {"i-min", std::numeric_limits<std::int32_t>::min()},
        {"f-max", FLT_MAX},
        {"f-lowest", -FLT_MAX},
        {"f-min", FLT_MIN},
        {"f-denorm", std::numeric_limits<float>::denorm_min()},
        {"f-zero", 0.0f},
        {"f-negative-zero", -0.0f},
        {"f-inf", kInf},
        {"f-nan", std::numeric_limits<float>::quiet_NaN()},
        {"f-odd", 16777217.0f},
        {"s-empty", std::string()},
        {"s-nul", std::string("a\0b", 3)},
        {"s-utf8", std::string("\xC3\xA9t\xC3\xA9 \xF0\x9F\x99\x82")},
        {"", std::string("an empty key")},
    };
    // The fixed seed gives the same 3000 bit patterns on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN is stored as the bare word "nan", which cannot carry a sign or payload. A random NaN
        // would therefore fail the bit comparison, and only the plain quiet NaN above is tested.
        if (!std::isnan(f)) values.emplace("random" + std::to_string(i), f);
    }
    PrefMap decoded;
    ASSERT_TRUE(PrefsCodec::Decode(PrefsCodec::Encode(values), decoded).Whole());
    EXPECT_TRUE(SameValues(decoded, values));
}

TEST(PrefsCodecTest, HandWrittenFilesThatAreStillGoodAreRead) {
    struct Case {
        const char* name;
        const char* text;
        PrefMap expected;
    };
    // As a double, 3.4028235e+38 lies slightly above FLT_MAX, so a plain range check against
    // FLT_MAX would refuse it, although it rounds to exactly FLT_MAX as a float. Whole numbers in
    // the float section must become floats, even 4294967296, which is too large for a 32-bit
    // integer.
    const std::vector<Case> cases = {
        {"no sections", R"({})", {}},
        {"no version", R"({"ints":{"A":1}})", {{"A", std::int32_t{1}}}},
        {"whole-number floats", R"({"floats":{"A":3,"B":-2,"C":4294967296}})",
         {{"A", 3.0f}, {"B", -2.0f}, {"C", 4294967296.0f}}},
        {"the short form of FLT_MAX", R"({"floats":{"A":3.4028235e+38,"B":-3.4028235e+38}})",
         {{"A", FLT_MAX}, {"B", -FLT_MAX}}},
        {"infinities", R"({"floats":{"A":"inf","B":"-inf"}})", {{"A", kInf}, {"B", -kInf}}},
        {"the ends of the integer range", R"({"ints":{"A":2147483647,"B":-2147483648}})",
         {{"A", std::numeric_limits<std::int32_t>::max()}, {"B", std::numeric_limits<std::int32_t>::min()}}},
        {"sections in any order, spaces", " {\"strings\" : {\"S\":\"x\"}, \"version\":1 }\n", {{"S", std::string("x")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefMap decoded;
        EXPECT_TRUE(PrefsCodec::Decode(c.text, decoded).Whole());
        EXPECT_TRUE(SameValues(decoded, c.expected));
    }
}

TEST(PrefsCodecTest, AFileThatIsNoPreferenceFileIsRefusedWholeWithItsReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // "A" is good and comes first, so a decoder that kept half a file would show it.
    const std::vector<Case> cases = {
        {"this is not JSON", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"ints":{"A":1,"B":2})", "not valid JSON"},
        {"{\"strings\":{\"A\":\"\xFF\"}}", "not valid JSON"},
        {"[1,2,3]", "the top level is not an object"},
        {R"({"ints":{"A":1},"version":2})", "unknown format version 2"},
        {R"({"ints":{"A":1},"version":"1"})", "unknown format version \"1\""},
        {R"({"ints":{"A":1},"version":[[[1]]]})", "unknown format version an array"},
        {R"({"ints":{"A":1},"version":")" + std::string(500, 'v') + "\"}",
         "unknown format version \"" + std::string(80, 'v') + "...\""},
        {"{\"ints\":{\"A\":1},\"version\":" + std::string(65, '[') + std::string(65, ']') + "}",
         "nested deeper than 64 levels"},
        {"{\"ints\":{\"A\":1},\"version\":" + std::string(90000, '[') + std::string(90000, ']') + "}",
         "nested deeper than 64 levels"},
    };
    // The version value is quoted in the reason, but cut to 80 characters, so 500 letters become
    // 80 and an ellipsis. Three nested arrays are still shallow enough to be reported as a bad
    // version, whereas 65 inside the outer object exceed the 64 levels and get the nesting reason
    // instead.
    for (const Case& c : cases) {
        // The text is cut because the deepest case has 180000 brackets, which would swamp a
        // failure message.
        SCOPED_TRACE(c.text.substr(0, 80));
        PrefMap decoded;
        const PrefsCodec::DecodeResult result = PrefsCodec::Decode(c.text, decoded);
        EXPECT_EQ(result.error, c.reason);
        EXPECT_TRUE(decoded.empty());
    }
}

TEST(PrefsCodecTest, EachBadEntryIsLeftOutWithItsReasonAndTheRestIsRead) {
    // Longer than the 64 characters of a name that a reason quotes, so the expected message ends
    // the name with an ellipsis.
    const std::string longKey(100, 'k');
    struct Case {
        std::string text;
        std::vector<std::string> dropped;
    };
    // Every file holds "A":1 among the ints besides the bad entries; it must be read every time.
    const std::vector<Case> cases = {
        {R"({"ints":{"A":1},"zbools":{"x":true}})", {"unknown member \"zbools\""}},
        {R"({"ints":{"A":1},"strings":["Manual"]})", {"\"strings\" is not an object"}},
        {R"({"ints":{"A":1,"Coins":"12"}})", {"ints.\"Coins\" is not an integer"}},
        {R"({"ints":{"A":1,"Coins":1.5}})", {"ints.\"Coins\" is not an integer"}},
        {R"({"ints":{"A":1,"Coins":2147483648}})", {"ints.\"Coins\" is out of the 32-bit integer range"}},
        {R"({"ints":{"A":1,"Coins":-2147483649}})", {"ints.\"Coins\" is out of the 32-bit integer range"}},
        {R"({"ints":{"A":1,"Coins":99999999999999999999}})", {"ints.\"Coins\" is not an integer"}},
        {R"({"ints":{"A":1},"floats":{"Sound":1e300}})", {"floats.\"Sound\" is out of the float range"}},
        {R"({"ints":{"A":1},"floats":{"Sound":null}})", {"floats.\"Sound\" is not a number"}},
        {R"({"ints":{"A":1},"floats":{"Sound":"loud"}})", {"floats.\"Sound\" is not a number"}},
        {R"({"ints":{"A":1},"strings":{"Scenario":7}})", {"strings.\"Scenario\" is not a string"}},
        {R"({"ints":{"A":1,"Sound":1},"floats":{"Sound":1.0},"strings":{"Sound":"x"}})", {"\"Sound\" is stored twice"}},
        {R"({"ints":{"A":1,")" + longKey + R"(":"x"}})", {"ints.\"" + longKey.substr(0, 64) + "...\" is not an integer"}},
        {R"({"ints":{"A":1,"B":[],"C":{}},"floats":{"D":[]}})",
         {"floats.\"D\" is not a number", "ints.\"B\" is not an integer", "ints.\"C\" is not an integer"}},  // in name order
    };
    // 2147483648 is one past the largest 32-bit integer and gets the range reason, but a number
    // too large even for 64 bits is reported as not an integer. A name found in three sections is
    // reported once, and none of its values is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PrefMap decoded;
        const PrefsCodec::DecodeResult result = PrefsCodec::Decode(c.text, decoded);
        // Dropped entries do not set the error, which is how a caller tells a partly read file
        // from a refused one.
        EXPECT_EQ(result.error, "");
        // The lists are compared in order, so the floats entry has to come before the ints entries
        // although the text has ints first.
        EXPECT_EQ(result.dropped, c.dropped);
        EXPECT_TRUE(SameValues(decoded, PrefMap{{"A", std::int32_t{1}}}));
    }
}

}  // namespace
}  // namespace hl
