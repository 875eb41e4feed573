// The daily course's days, courses and records.
#include "shell/flow/DailyRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/services/PlayerPrefs.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/DailyDate.h"

namespace {

TEST(DailyDateTest, DatesReadAndWriteBackAndNonsenseIsRefused) {
    const struct {
        const char* text;
        std::optional<int> day;
    } cases[] = {
        {"1970-01-01", 0},         {"1970-01-02", 1},          {"2000-03-01", 11017},     {"2024-02-29", 19782},
        {"2027-01-04", 20822},     {"9999-12-31", 2932896},    {"2023-02-29", std::nullopt},
        {"2027-13-01", std::nullopt}, {"2027-00-10", std::nullopt}, {"2027-01-32", std::nullopt},
        {"1969-12-31", std::nullopt}, {"2027-1-04", std::nullopt},  {"2027/01/04", std::nullopt},
        {"+027-01-04", std::nullopt}, {"2027-01-04 ", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DailyDate::Parse(c.text), c.day);
        if (c.day) {
            EXPECT_EQ(DailyDate::Text(*c.day), c.text);
        }
    }
}

TEST(DailyCourseChoiceTest, EachDayAndMiniGameHasItsOwnCourseWithinTheShippedSchedules) {
    std::set<std::uint32_t> seeds;
    std::set<int> schedules;
    for (int day = 20000; day < 20100; ++day) {
        for (int level = 0; level < 2; ++level) {
            const DailyCourse::Course course = DailyCourse::For(day, level);
            EXPECT_EQ(course, DailyCourse::For(day, level)) << "a course depends on its day and mini-game alone";
            EXPECT_GE(course.scheduleLevel, 0);
            EXPECT_LT(course.scheduleLevel, DailyCourse::kScheduleLevels);
            seeds.insert(course.seed);
            schedules.insert(course.scheduleLevel);
        }
    }
    EXPECT_EQ(seeds.size(), 200u) << "no two days or mini-games share a seed";
    EXPECT_EQ(schedules.size(), static_cast<std::size_t>(DailyCourse::kScheduleLevels)) << "every schedule comes up";
}

class DailyRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { hl::PlayerPrefs::OpenInMemory(); }
    void TearDown() override { hl::PlayerPrefs::OpenInMemory(); }
    static bool Play(int day, int level, DailyRecords::Run run) {
        DailyRecords::RunStarted(DailyCourse::For(day, level));
        return DailyRecords::RunEnded(run);
    }
};

TEST_F(DailyRecordsTest, TheDaysBestIsTheQuickestCrossingOrTheLongestStayOnTheRope) {
    constexpr int kDay = 20822;
    EXPECT_TRUE(Play(kDay, 0, {false, 12.0f, 0})) << "the first run is the best so far";
    EXPECT_FALSE(Play(kDay, 0, {false, 8.0f, 0}));
    EXPECT_TRUE(Play(kDay, 0, {false, 20.0f, 0}));
    EXPECT_TRUE(Play(kDay, 0, {true, 45.0f, 0})) << "a crossing beats any fall";
    EXPECT_FALSE(Play(kDay, 0, {false, 50.0f, 0})) << "a fall never beats a crossing";
    EXPECT_FALSE(Play(kDay, 0, {true, 46.0f, 0}));
    EXPECT_TRUE(Play(kDay, 0, {true, 41.5f, 0}));
    EXPECT_FLOAT_EQ(DailyRecords::Best(0), 41.5f);
    EXPECT_TRUE(DailyRecords::BestCompleted(0));
    EXPECT_EQ(DailyRecords::Attempts(0), 7);
    EXPECT_EQ(DailyRecords::Attempts(1), 0);

    EXPECT_TRUE(Play(kDay, 1, {false, 0.0f, 120}));
    EXPECT_FALSE(Play(kDay, 1, {true, 0.0f, 120})) << "a tie keeps the first";
    EXPECT_TRUE(Play(kDay, 1, {true, 0.0f, 300}));
    EXPECT_FLOAT_EQ(DailyRecords::Best(1), 300.0f);
}

TEST_F(DailyRecordsTest, DaysInARowCountOnAndAGapOrANewDayStartsAfresh) {
    Play(100, 0, {true, 40.0f, 0});
    Play(100, 1, {true, 0.0f, 90});
    EXPECT_EQ(DailyRecords::Streak(), 1);
    Play(101, 0, {false, 3.0f, 0});
    EXPECT_EQ(DailyRecords::Streak(), 2);
    EXPECT_EQ(DailyRecords::Attempts(0), 1) << "a new day's attempts start at one";
    EXPECT_EQ(DailyRecords::Best(1), 0.0f) << "and its bests empty";
    Play(101, 0, {false, 4.0f, 0});
    EXPECT_EQ(DailyRecords::Streak(), 2) << "a second run the same day is the same day";
    // An older day's challenge, replayed by date, counts nothing.
    EXPECT_FALSE(Play(50, 0, {true, 10.0f, 0}));
    EXPECT_EQ(DailyRecords::Attempts(0), 2);
    EXPECT_EQ(DailyRecords::RecordedDay(), 101);
    Play(103, 0, {false, 1.0f, 0});
    EXPECT_EQ(DailyRecords::Streak(), 1) << "a day missed starts the streak again";
}

TEST_F(DailyRecordsTest, TheMenuLineSaysTheDaysBestTriesAndStreak) {
    DailyCourse::SetDay(20822);
    EXPECT_EQ(DailyRecords::MenuLine(0), "Daily 2027-01-04: not played yet");
    Play(20821, 0, {true, 40.0f, 0});
    EXPECT_EQ(DailyRecords::MenuLine(0), "Daily 2027-01-04: not played yet, 1 day in a row");
    Play(20822, 0, {false, 12.25f, 0});
    EXPECT_EQ(DailyRecords::MenuLine(0), "Daily 2027-01-04: best 12.2 s on the rope, 1 try, 2 days in a row");
    Play(20822, 0, {true, 41.25f, 0});
    EXPECT_EQ(DailyRecords::MenuLine(0), "Daily 2027-01-04: best 41.2 s, 2 tries, 2 days in a row");
    Play(20822, 1, {true, 0.0f, 240});
    EXPECT_EQ(DailyRecords::MenuLine(1), "Daily 2027-01-04: best 240, 1 try, 2 days in a row");
    DailyCourse::SetDay(std::nullopt);
}

}  // namespace
