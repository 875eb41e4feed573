// A ghost handed over by a host (a dropped file, a browser's upload) and the day's best handed out.
#include "app/run/SharedGhost.h"

#include <gtest/gtest.h>

#include <string>

#include "character/GhostStore.h"
#include "shell/flow/DailyCourse.h"
#include "tests/support/Files.h"

namespace {

// Builds a finished run on level 0 with five samples, one unit apart along z from 0 to 4. The date
// is the one thing callers vary, so a refusal can be put down to the day alone.
GhostFile Walk(const char* date) {
    GhostFile file;
    file.game = GhostStore::game;
    file.date = date;
    file.level = 0;
    file.completed = true;
    file.seconds = 40.0f;
    // The sizes must match the arrays passed to Append below: two rotations and one position per
    // sample.
    file.track.Reset(2, 1);
    for (int i = 0; i < 5; ++i) {
        const hl::Quat parts[] = {hl::Quaternion::Identity(), hl::Quaternion::Identity()};
        const hl::Vec3 positions[] = {hl::Vec3(0.0f, 0.74f, 0.0f)};
        file.track.Append(hl::Vec3(0.0f, 0.0f, static_cast<float>(i)), hl::Quaternion::Identity(), parts, positions);
    }
    return file;
}

// GhostStore and DailyCourse keep static state that would leak from one test into the next, so the
// fixture sets it before each test and resets it afterwards.
class SharedGhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        GhostStore::Clear();
        GhostStore::folder = dir.File("replays");
        // The day is counted from 1970-01-01: 2027-01-01 is day 20819, and three more make 20822.
        // The dates written out in the tests depend on it.
        DailyCourse::SetDay(20822);  // 2027-01-04
    }
    void TearDown() override {
        GhostStore::Clear();
        // The fixture's directory is destroyed after TearDown, so the static path must not go on
        // pointing into it.
        GhostStore::folder.clear();
        DailyCourse::SetDay(std::nullopt);
    }
    hl::test::TempDir dir;
};

TEST_F(SharedGhostTest, TheDaysBestGoesOutAsOneFileAndComesBackInAsAGhostToRace) {
    EXPECT_EQ(app::SharedGhost::DaysBest(0), "") << "no best yet";
    ASSERT_TRUE(GhostStore::KeepBest(Walk("2027-01-04")));
    const std::string bytes = app::SharedGhost::DaysBest(0);
    ASSERT_FALSE(bytes.empty());
    // The file name is made of the date and the level's name, slackline for level 0.
    EXPECT_EQ(hl::test::ReadFile(dir.File("replays/ghost-2027-01-04-slackline.ghost")), bytes) << "the kept file is the export";

    GhostStore::Clear();
    // Checked before the upload, so that the ghost found afterwards can only have come from
    // FromBytes.
    EXPECT_EQ(GhostStore::Shared("2027-01-04", 0), nullptr);
    const app::SharedGhost::Result taken = app::SharedGhost::FromBytes(bytes, "upload.ghost");
    EXPECT_TRUE(taken.taken) << taken.message;
    EXPECT_EQ(taken.message, "the ghost upload.ghost races on the next daily run");
    // An assertion, because the pointer is dereferenced below to count the five samples made by
    // Walk.
    ASSERT_NE(GhostStore::Shared("2027-01-04", 0), nullptr);
    EXPECT_EQ(GhostStore::Shared("2027-01-04", 1), nullptr) << "a slackline ghost races on the slackline only";
    EXPECT_EQ(GhostStore::Shared("2027-01-04", 0)->track.Samples(), 5u);
}

TEST_F(SharedGhostTest, AGhostOfAnotherDayOrNoGhostAtAllIsRefusedAndTheLastOneStays) {
    // A valid ghost is taken first, since the loop below has to show that refusals do not drop it.
    ASSERT_TRUE(app::SharedGhost::FromBytes(Walk("2027-01-04").Encode(), "today.ghost").taken);
    // The first case is well formed but one day old, so only its date can be at fault; the second
    // is not a ghost file at all.
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {Walk("2027-01-03").Encode(), "the ghost dropped.ghost is refused: it is of the daily course of 2027-01-03, not of today's"},
        {"GIF89a", "the ghost dropped.ghost is refused: it is no ghost file"},
    };
    for (const auto& c : cases) {
        const app::SharedGhost::Result result = app::SharedGhost::FromBytes(c.bytes, "dropped.ghost");
        EXPECT_FALSE(result.taken);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        EXPECT_NE(GhostStore::Shared("2027-01-04", 0), nullptr) << "a refused file leaves the ghost taken before";
    }
    // A missing path is reported through the same Result as bad bytes, with a message of its own.
    const app::SharedGhost::Result missing = app::SharedGhost::FromFile(dir.File("nowhere.ghost"));
    EXPECT_FALSE(missing.taken);
    EXPECT_NE(missing.message.find("there is no such file"), std::string::npos) << missing.message;
}

}  // namespace
