#include "platform/math/FloatTrig.h"

#include <cmath>
#include <limits>

namespace hl {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts: the first two have 28 significant bits, so a quadrant count below 2^25
// times either is exact, and subtracting them from the argument loses nothing.
constexpr double kHalfPi1 = 0x1.921fb54p+0;
constexpr double kHalfPi2 = 0x1.10b461p-30;
constexpr double kHalfPi3 = 0x1.a62633145c06ep-58;
constexpr double kMostQuadrants = 0x1p25;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// x reduced to [-pi/4, pi/4] by a whole number of quarter turns, and that number modulo 4.
double Reduce(double x, int& quadrant) noexcept {
    if (std::fabs(x) * kTwoOverPi >= kMostQuadrants) x = std::fmod(x, 4.0 * kHalfPi);  // fmod is exact
    const double n = std::nearbyint(x * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<long long>(n) & 3);
    return ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
}

// Taylor series on [-pi/4, pi/4]: the first left-out term is below 2e-17 of the result.
double SinSeries(double r) noexcept {
    const double r2 = r * r;
    double sum = 0.0;
    double term = 1.0;
    double series[8];
    for (int k = 0; k < 8; ++k) {
        series[k] = term;
        term = -term / static_cast<double>((2 * k + 2) * (2 * k + 3));
    }
    for (int k = 7; k >= 0; --k) sum = sum * r2 + series[k];
    return r * sum;
}

double CosSeries(double r) noexcept {
    const double r2 = r * r;
    double sum = 0.0;
    double term = 1.0;
    double series[10];
    for (int k = 0; k < 10; ++k) {
        series[k] = term;
        term = -term / static_cast<double>((2 * k + 1) * (2 * k + 2));
    }
    for (int k = 9; k >= 0; --k) sum = sum * r2 + series[k];
    return sum;
}

void SinCosD(double x, double& sine, double& cosine) noexcept {
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    const double s = SinSeries(r);
    const double c = CosSeries(r);
    switch (quadrant) {
        case 0: sine = s; cosine = c; break;
        case 1: sine = c; cosine = -s; break;
        case 2: sine = -s; cosine = -c; break;
        default: sine = -c; cosine = s; break;
    }
}

// atan for a >= 0: above 1 through pi/2 - atan(1/a); then the angle is halved twice
// (tan(t/2) = tan t / (1 + sqrt(1 + tan^2 t))) to below tan(pi/16), where the series is short.
double AtanD(double a) noexcept {
    if (std::isinf(a)) return kHalfPi;
    const bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    for (int i = 0; i < 2; ++i) a = a / (1.0 + std::sqrt(1.0 + a * a));
    const double a2 = a * a;
    double sum = 0.0;
    for (int k = 13; k >= 0; --k) sum = sum * a2 + ((k & 1) != 0 ? -1.0 : 1.0) / static_cast<double>(2 * k + 1);
    const double angle = 4.0 * a * sum;
    return inverted ? kHalfPi - angle : angle;
}

// The C library's atan2 on doubles, with its answers for zeros, infinities and NaN.
double Atan2D(double y, double x) noexcept {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool negativeX = std::signbit(x);
    if (y == 0.0) return negativeX ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kHalfPi, y);
    if (std::isinf(y)) {
        if (std::isinf(x)) return std::copysign(negativeX ? 3.0 * kPi / 4.0 : kPi / 4.0, y);
        return std::copysign(kHalfPi, y);
    }
    if (std::isinf(x)) return negativeX ? std::copysign(kPi, y) : std::copysign(0.0, y);
    const double a = AtanD(std::fabs(y / x));
    return std::copysign(negativeX ? kPi - a : a, y);
}

}  // namespace

float FloatTrig::Sin(float x) noexcept {
    if (x == 0.0f) return x;  // keeps the sign of zero
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0.0;
    double c = 0.0;
    SinCosD(x, s, c);
    return static_cast<float>(s);
}

float FloatTrig::Cos(float x) noexcept {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0.0;
    double c = 0.0;
    SinCosD(x, s, c);
    return static_cast<float>(c);
}

void FloatTrig::SinCos(float x, float& sine, float& cosine) noexcept {
    sine = Sin(x);
    cosine = Cos(x);
}

float FloatTrig::Tan(float x) noexcept {
    if (x == 0.0f) return x;
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0.0;
    double c = 0.0;
    SinCosD(x, s, c);
    return static_cast<float>(s / c);
}

float FloatTrig::Atan(float x) noexcept {
    if (std::isnan(x)) return x;
    if (x == 0.0f) return x;
    return static_cast<float>(std::copysign(AtanD(std::fabs(static_cast<double>(x))), static_cast<double>(x)));
}

float FloatTrig::Atan2(float y, float x) noexcept { return static_cast<float>(Atan2D(y, x)); }

float FloatTrig::Asin(float x) noexcept {
    if (std::isnan(x) || std::fabs(x) > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return x;
    const double d = x;
    return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float FloatTrig::Acos(float x) noexcept {
    if (std::isnan(x) || std::fabs(x) > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

}  // namespace hl

// The C library's float trigonometry, replaced in the program: a definition here takes the place
// of the C library's for every caller in the program (GLM and the standard library's float
// overloads call these names, and so does Bullet, linked statically or not). The declarations
// must match the C library's headers, which mark them noexcept on glibc only.
#if defined(__GLIBC__)
#define HL_LIBM_NOEXCEPT noexcept
#else
#define HL_LIBM_NOEXCEPT
#endif

extern "C" {
float sinf(float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Sin(x); }
float cosf(float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Cos(x); }
float tanf(float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Tan(x); }
float atanf(float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Atan(x); }
float atan2f(float y, float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Atan2(y, x); }
float asinf(float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Asin(x); }
float acosf(float x) HL_LIBM_NOEXCEPT { return hl::FloatTrig::Acos(x); }
void sincosf(float x, float* sine, float* cosine) HL_LIBM_NOEXCEPT { hl::FloatTrig::SinCos(x, *sine, *cosine); }
}
