/*
 * Converts between "YYYY-MM-DD" text and a count of days since 1970-01-01. Parse checks the shape,
 * turns the fields into a day number and converts it back to catch dates that don't exist; Text
 * uses the same backward conversion, and TodayUtc takes the count straight from the clock.
 */
#include "shell/flow/DailyDate.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-from-days inverse, in integers).
constexpr int DaysFromCivil(int y, int m, int d) noexcept {
    // Years are counted from March, so the leap day falls at the year's end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

constexpr Civil CivilFromDays(int z) noexcept {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Takes the leap days out before dividing; on an era's last day, 146096, the final term keeps
    // the result at 399 instead of 400.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);
static_assert(CivilFromDays(11017).year == 2000 && CivilFromDays(11017).month == 3);

bool Digits(std::string_view text, int& out) noexcept {
    // from_chars would accept a leading minus, so each character must be a digit first.
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::optional<int> DailyDate::Parse(std::string_view text) noexcept {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!Digits(text.substr(0, 4), y) || !Digits(text.substr(5, 2), m) || !Digits(text.substr(8, 2), d)) {
        return std::nullopt;
    }
    if (y < 1970 || m < 1 || m > 12 || d < 1) return std::nullopt;
    // For 2027-02-31 the sum gives the day number of 2027-03-03.
    const int day = DaysFromCivil(y, m, d);
    // 31 February and the like come back as another date.
    const Civil back = CivilFromDays(day);
    if (back.year != y || back.month != m || back.day != d) return std::nullopt;
    return day;
}

std::string DailyDate::Text(int day) {
    const Civil c = CivilFromDays(day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
}

int DailyDate::TodayUtc() noexcept {
    const std::time_t now = std::time(nullptr);
    return static_cast<int>(now / kSecondsPerDay);
}

