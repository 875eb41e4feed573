/*
 * Holds the fallback float writer and reader to std::to_chars and std::from_chars. Writing is
 * compared as text, so a sign on zero or a different choice of notation shows up. Reading is
 * checked against a table of expected results, with the error code and stop position also compared
 * to the library's.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/math/FloatChars.h"

namespace hl {
namespace {

template <class T>
std::string Written(T value) {
    // The shortest text of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so 64 leaves room.
    char text[64];
    const auto result = FloatChars::WriteFallback(text, text + sizeof text, value);
    // Nothing here relies on a terminating null: the returned pointer marks the end.
    return std::string(text, result.ptr);
}

// The fallbacks write what the standard library writes (the fuzz target holds them to it on any
// value); these are the cases where the plain form's choices show.
TEST(FloatChars, WritesTheStandardLibrarysText) {
    // The shorter notation wins: 100 stays "100" because "1e+02" is longer, while 0.0001 becomes
    // "1e-04", five characters against six.
    const double doubles[] = {1e20, 1e21, 123456, 1234567, 0.0001, 1e-5, -0.0, 1.5e-7, 5e-324,
                              1.7976931348623157e308, 100, 1e16, 0.1, 0.30000000000000004, -2.5,
                              std::numeric_limits<double>::infinity(), 123456789012345677877.0};
    for (const double d : doubles) {
        char text[64];
        const auto theirs = std::to_chars(text, text + sizeof text, d);
        EXPECT_EQ(Written(d), std::string(text, theirs.ptr)) << d;
    }
    const float floats[] = {-614129216.0f, 0.1f, 3.4028235e38f, 1e-45f, 16777216.0f, 1e10f, 0.3f, -0.0f};
    for (const float f : floats) {
        char text[64];
        const auto theirs = std::to_chars(text, text + sizeof text, f);
        EXPECT_EQ(Written(f), std::string(text, theirs.ptr)) << f;
    }
    // "1234.5" needs six characters.
    char tiny[3];
    EXPECT_EQ(FloatChars::WriteFallback(tiny, tiny + sizeof tiny, 1234.5).ec, std::errc::value_too_large);
}

TEST(FloatChars, ReadsWhatTheStandardLibraryReads) {
    // The 42.0 in the failing rows is the value the output starts with, so they expect it
    // untouched. Out of range still consumes the whole number; an invalid argument consumes
    // nothing.
    const struct {
        std::string_view text;
        std::errc ec;
        std::size_t used;
        double value;
    } cases[] = {
        {"1.5", std::errc(), 3, 1.5},          {"-0", std::errc(), 2, -0.0},
        {"1e5x", std::errc(), 3, 1e5},         {"1e+", std::errc(), 1, 1.0},
        {"0x10", std::errc(), 1, 0.0},         {".5", std::errc(), 2, 0.5},
        {"1e-310", std::errc(), 6, 1e-310},    {"-infinity", std::errc(), 9, -std::numeric_limits<double>::infinity()},
        {"1e400", std::errc::result_out_of_range, 5, 42.0},
        {"2e-324", std::errc::result_out_of_range, 6, 42.0},
        {"+1", std::errc::invalid_argument, 0, 42.0},
        {" 1", std::errc::invalid_argument, 0, 42.0},
        {".", std::errc::invalid_argument, 0, 42.0},
    };
    for (const auto& c : cases) {
        double ours = 42.0;
        double theirs = 42.0;
        const char* first = c.text.data();
        const auto a = FloatChars::ReadFallback(first, first + c.text.size(), ours);
        const auto b = std::from_chars(first, first + c.text.size(), theirs);
        EXPECT_EQ(a.ec, c.ec) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(a.ptr - first), c.used) << c.text;
        EXPECT_EQ(ours, c.value) << c.text;
        // -0.0 == 0.0 holds, so only the sign bit tells them apart in the "-0" row.
        EXPECT_EQ(std::signbit(ours), std::signbit(c.value)) << c.text;
        EXPECT_EQ(a.ec, b.ec) << c.text;
        EXPECT_EQ(a.ptr, b.ptr) << c.text;
    }
    // The text lies just past the midpoint between the largest float and 2^128, about
    // 3.40282357e38, so it overflows float though it fits a double.
    float f = 42.0f;
    const std::string_view over = "3.4028236e38";
    EXPECT_EQ(FloatChars::ReadFallback(over.data(), over.data() + over.size(), f).ec, std::errc::result_out_of_range);
    EXPECT_EQ(f, 42.0f);
}

}  // namespace
}  // namespace hl
