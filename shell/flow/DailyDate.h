#pragma once

#include <optional>
#include <string>
#include <string_view>

// Days of the daily course: whole days since 1970-01-01 in UTC, written "YYYY-MM-DD". Plain
// integer arithmetic on the proleptic Gregorian calendar, so every device agrees on the day.
class DailyDate {
public:
    DailyDate() = delete;

    // "YYYY-MM-DD" (a real date from 1970-01-01 to 9999-12-31) as days since 1970-01-01; nullopt otherwise.
    [[nodiscard]] static std::optional<int> Parse(std::string_view text) noexcept;
    // The day as "YYYY-MM-DD".
    [[nodiscard]] static std::string Text(int day);
    // Today by the system clock, UTC.
    [[nodiscard]] static int TodayUtc() noexcept;
};
