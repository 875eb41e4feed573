#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/math/FloatTrig.h"

namespace hl {
namespace {

// Distance in units in the last place between two finite floats of the same sign.
std::int64_t Ulps(float a, float b) {
    std::int32_t ia = 0;
    std::int32_t ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return std::llabs(static_cast<std::int64_t>(ia) - ib);
}

// Spread over the angles a game hands in (and well past them), each function is within one unit
// in the last place of the long-double result rounded to float.
TEST(FloatTrig, WithinOneUnitInTheLastPlace) {
    std::uint32_t state = 7;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>(static_cast<std::int32_t>(state)) / static_cast<float>(1 << 24) * 200.0f;
        const float y = static_cast<float>(static_cast<std::int32_t>(state * 747796405u)) / static_cast<float>(1 << 31);
        const long double lx = x;
        const long double ly = y;
        const struct {
            const char* name;
            float ours;
            long double exact;
        } cases[] = {
            {"sin", FloatTrig::Sin(x), sinl(lx)},       {"cos", FloatTrig::Cos(x), cosl(lx)},
            {"tan", FloatTrig::Tan(x), tanl(lx)},       {"atan", FloatTrig::Atan(x), atanl(lx)},
            {"asin", FloatTrig::Asin(y), asinl(ly)},    {"acos", FloatTrig::Acos(y), acosl(ly)},
            {"atan2", FloatTrig::Atan2(y, x), atan2l(ly, lx)},
        };
        for (const auto& c : cases) {
            ASSERT_LE(Ulps(c.ours, static_cast<float>(c.exact)), 1) << c.name << " at x " << x << ", y " << y;
        }
    }
}

// The C library's answers at zeros, infinities, NaN and out of domain.
TEST(FloatTrig, EdgesAsTheCLibraryGivesThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pi = 3.14159265358979f;
    EXPECT_TRUE(std::signbit(FloatTrig::Sin(-0.0f)));
    EXPECT_TRUE(std::signbit(FloatTrig::Tan(-0.0f)));
    EXPECT_TRUE(std::signbit(FloatTrig::Asin(-0.0f)));
    EXPECT_TRUE(std::signbit(FloatTrig::Atan(-0.0f)));
    EXPECT_EQ(FloatTrig::Cos(0.0f), 1.0f);
    EXPECT_EQ(FloatTrig::Acos(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(FloatTrig::Acos(-1.0f), pi);
    EXPECT_FLOAT_EQ(FloatTrig::Atan(inf), pi / 2);
    for (const float bad : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(FloatTrig::Sin(bad)));
        EXPECT_TRUE(std::isnan(FloatTrig::Cos(bad)));
        EXPECT_TRUE(std::isnan(FloatTrig::Tan(bad)));
    }
    for (const float outside : {1.0000001f, -2.0f, inf, nan}) {
        EXPECT_TRUE(std::isnan(FloatTrig::Asin(outside)));
        EXPECT_TRUE(std::isnan(FloatTrig::Acos(outside)));
    }
    const struct {
        float y, x, expected;
    } atan2Cases[] = {
        {0.0f, 0.0f, 0.0f},         {-0.0f, 0.0f, -0.0f},      {0.0f, -0.0f, pi},         {-0.0f, -0.0f, -pi},
        {0.0f, -1.0f, pi},          {-0.0f, -1.0f, -pi},       {1.0f, 0.0f, pi / 2},      {-1.0f, -0.0f, -pi / 2},
        {inf, inf, pi / 4},         {inf, -inf, 3 * pi / 4},   {-inf, 5.0f, -pi / 2},     {2.0f, inf, 0.0f},
        {-2.0f, inf, -0.0f},        {2.0f, -inf, pi},          {-2.0f, -inf, -pi},
    };
    for (const auto& c : atan2Cases) {
        const float got = FloatTrig::Atan2(c.y, c.x);
        EXPECT_FLOAT_EQ(got, c.expected) << "atan2(" << c.y << ", " << c.x << ")";
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << "atan2(" << c.y << ", " << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(FloatTrig::Atan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(FloatTrig::Atan2(1.0f, nan)));
}

// The program's sinf and friends are these: GLM, Bullet and std::sin(float) get the same bits.
TEST(FloatTrig, TakesThePlaceOfTheCLibrarys) {
    volatile float x = 0.73f;  // not folded at compile time
    EXPECT_EQ(std::sin(static_cast<float>(x)), FloatTrig::Sin(x));
    EXPECT_EQ(std::cos(static_cast<float>(x)), FloatTrig::Cos(x));
    EXPECT_EQ(std::tan(static_cast<float>(x)), FloatTrig::Tan(x));
    EXPECT_EQ(std::atan2(static_cast<float>(x), 0.2f), FloatTrig::Atan2(x, 0.2f));
    EXPECT_EQ(std::asin(static_cast<float>(x)), FloatTrig::Asin(x));
    EXPECT_EQ(std::acos(static_cast<float>(x)), FloatTrig::Acos(x));
}

}  // namespace
}  // namespace hl
