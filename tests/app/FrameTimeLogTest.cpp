/*
 * Feeds made-up frame times to the frame time log and checks its summary, its one-line-a-frame
 * file and its errors. A log is started first, then given one record a frame, and asked for its
 * figures or finished at the end. Start and Finish hand back an error text, which the tests
 * compare or search. Times go in as seconds and come out of the report and the file as
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/run/FrameTimeLog.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"

namespace app {
namespace {

// Frames whose busy time is its frame number in milliseconds, after the warm-up's slow ones.
void Feed(FrameTimeLog& log, int counted) {
    // These frames last a full second, far above any counted one, so a single one slipping into
    // the figures would show.
    for (std::size_t i = 0; i < FrameTimeLog::kWarmUpFrames; ++i) log.Record({0.0, 1.0, 1.0, 1.0, 1.0});
    for (int i = 1; i <= counted; ++i) {
        // The other columns are fixed multiples of the busy time: logic a tenth, draw a half, cpu
        // double. Each expected figure follows from one rank, so the 190th draw time is 0.190 / 2
        // = 0.095.
        const double ms = i / 1000.0;
        log.Record({i / 60.0, ms, ms / 10.0, ms / 2.0, ms * 2.0});
    }
}

TEST(FrameTimeLogTest, FiguresLeaveOutTheWarmUpAndTakeTheNearestRankPercentiles) {
    FrameTimeLog log;
    ASSERT_EQ(log.Start(""), "");
    Feed(log, 200);
    const FrameTimeLog::Figures f = log.Summarise();
    EXPECT_EQ(f.frames, 200u);
    // Nearest rank returns a time that was really recorded. A median averaged from the 100th and
    // 101st would be 0.1005.
    EXPECT_DOUBLE_EQ(f.medianBusy, 0.100);  // the 100th of 200
    EXPECT_DOUBLE_EQ(f.p95Busy, 0.190);     // the 190th
    EXPECT_DOUBLE_EQ(f.medianLogic, 0.0100);
    EXPECT_DOUBLE_EQ(f.p95Draw, 0.095);
    EXPECT_DOUBLE_EQ(f.medianCpu, 0.200);
    EXPECT_NE(log.Report().find("whole frame 100.00 / 190.00"), std::string::npos) << log.Report();
}

TEST(FrameTimeLogTest, TooShortARunReportsNothingAndAnUnstartedLogRecordsNothing) {
    FrameTimeLog idle;
    // Nothing has been started yet, so this record must be dropped.
    idle.Record({0.0, 1.0, 1.0, 1.0, 1.0});
    EXPECT_EQ(idle.Summarise().frames, 0u);

    FrameTimeLog shortRun;
    ASSERT_EQ(shortRun.Start(""), "");
    // Exactly the warm-up's length is the edge case: every frame is left out and none remains to
    // summarise.
    for (std::size_t i = 0; i < FrameTimeLog::kWarmUpFrames; ++i) shortRun.Record({0.0, 0.01, 0.0, 0.0, 0.0});
    EXPECT_EQ(shortRun.Summarise().frames, 0u);
    EXPECT_EQ(shortRun.Report(), "");
}

TEST(FrameTimeLogTest, TheFileHasAHeaderAndOneLineAFrameInMilliseconds) {
    hl::test::TempDir dir;
    const std::string path = dir.File("frames.txt");
    {
        // The log lives in a block of its own, so its destructor has closed the file before it is
        // read back.
        FrameTimeLog log;
        ASSERT_EQ(log.Start(path), "");
        log.Record({0.5, 0.0125, 0.00025, 0.0110, 0.0200});
        log.Record({0.5166, 0.0130, 0.0003, 0.0115, 0.0210});
    }
    std::ifstream in(path);
    std::string header, first, second, extra;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(header, "# frame time_s busy_ms logic_ms draw_ms cpu_ms");
    // Frames are numbered from 0, and 0.0125 s of busy time is written as 12.500 ms.
    EXPECT_EQ(first, "0 0.5000 12.500 0.250 11.000 20.000");
    EXPECT_EQ(second.substr(0, 2), "1 ");

    FrameTimeLog unwritable;
    EXPECT_NE(unwritable.Start(dir.File("no/such/dir/frames.txt")).find("cannot write the frame times"), std::string::npos);
}

TEST(FrameTimeLogTest, AFileTheFramesDoNotFitInIsReportedByNameAtTheEnd) {
    hl::test::TempDir dir;
    const std::string path = dir.File("frames.txt");
    FrameTimeLog log;
    ASSERT_EQ(log.Start(path), "");
    {
        // 2000 lines need far more than 2048 bytes. Recording itself reports nothing, so the
        // failure has to come out of Finish. The limit ends with the block and does not touch the
        // next log.
        const hl::test::FileSizeLimit full(2048);  // as a disk that fills after two kilobytes
        Feed(log, 2000);
        const std::string failure = log.Finish();
        EXPECT_NE(failure.find("the frame times could not be written completely to " + path), std::string::npos) << failure;
    }
    FrameTimeLog roomy;
    ASSERT_EQ(roomy.Start(dir.File("roomy.txt")), "");
    Feed(roomy, 10);
    EXPECT_EQ(roomy.Finish(), "");
}

TEST(FrameTimeLogTest, OnlyARegularFileIsWrittenInto) {
    hl::test::TempDir dir;
    FrameTimeLog log;
    const std::string error = log.Start(dir.Path());
    EXPECT_EQ(error, "cannot write the frame times to " + dir.Path() + ": not a regular file");
}

}  // namespace
}  // namespace app
