// Pose tracks and ghost files: what a track gives back between its samples, and what a ghost file
// reader refuses.
#include "character/GhostFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/PoseTrack.h"

namespace {

using hl::Quat;
using hl::Vec3;

// A track of `samples` poses of 3 parts (the first positioned) moving steadily along z and
// turning about y.
PoseTrack SteadyTrack(int samples) {
    PoseTrack track;
    // Ten samples a second matches the 0.1 s step of t below, so sample i lies at i * 0.1 s and 21
    // samples span 2 s.
    track.Reset(3, 1, 10.0f);
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        const Quat turn = hl::Quaternion::Euler(0.0f, 20.0f * t, 0.0f);
        const std::vector<Quat> rotations{turn, hl::Quaternion::Euler(10.0f * t, 0.0f, 0.0f), hl::Quaternion::Identity()};
        const std::vector<Vec3> positions{Vec3(0.0f, 0.74f + 0.01f * t, 0.0f)};
        // Append returns false for a pose that does not fit the layout given to Reset. Checking it
        // here makes a mismatch fail at its source and not later as a wrong sample count.
        EXPECT_TRUE(track.Append(Vec3(1.0f, 2.0f, 3.0f * t), turn, rotations, positions));
    }
    return track;
}

// A completed run that the file tests encode, spoil or compare against; its level 0 is the one the
// refusal texts call slackline.
GhostFile SampleFile() {
    GhostFile file;
    file.game = "highline 0.1";
    file.date = "2027-01-04";
    file.level = 0;
    file.completed = true;
    file.seconds = 41.25f;
    file.recording = "# highline recording 1\n0 key space\n";
    file.track = SteadyTrack(30);
    return file;
}

TEST(PoseTrackTest, APoseBetweenSamplesIsInterpolatedAndTheEndsAreHeld) {
    const PoseTrack track = SteadyTrack(21);
    EXPECT_FLOAT_EQ(track.Duration(), 2.0f);
    // The times cover both ends, a point halfway between the first two samples (0.05), one between
    // samples 7 and 8 (0.73) and one on a sample (1.5).
    for (const float t : {0.0f, 0.05f, 0.73f, 1.5f, 2.0f}) {
        SCOPED_TRACE(t);
        Vec3 root(0.0f);
        Quat rotation;
        // The caller sizes both outputs to the track's layout: three part rotations and one part
        // position.
        std::vector<Quat> rotations(3);
        std::vector<Vec3> positions(1);
        track.Sample(t, root, rotation, rotations, positions);
        EXPECT_NEAR(root.z, 3.0f * t, 1e-4f);
        EXPECT_NEAR(positions[0].y, 0.74f + 0.01f * t, 1e-5f);
        const Quat expected = hl::Quaternion::Euler(0.0f, 20.0f * t, 0.0f);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1. The bound of 0.99999 allows about half a degree.
        EXPECT_GT(std::fabs(glm::dot(rotation, expected)), 0.99999f);
        EXPECT_GT(std::fabs(glm::dot(rotations[1], hl::Quaternion::Euler(10.0f * t, 0.0f, 0.0f))), 0.99999f);
    }
    EXPECT_NEAR(track.RootPositionAt(-1.0f).z, 0.0f, 1e-6f) << "held at the start";
    // The track ends at 2 s and the root moves 3 units per second, so any later time must give z =
    // 6.
    EXPECT_NEAR(track.RootPositionAt(9.0f).z, 6.0f, 1e-4f) << "held at the end";
}

TEST(PoseTrackTest, ATrackSurvivesItsFileFormWithinItsRoundingAndRefusesAWrongLayout) {
    const PoseTrack track = SteadyTrack(40);
    const std::string bytes = track.Encode();
    // EncodedSize has to agree with what Encode really writes, to the byte.
    EXPECT_EQ(bytes.size(), track.EncodedSize());
    std::string error;
    const std::optional<PoseTrack> back = PoseTrack::Decode(bytes, error);
    ASSERT_TRUE(back.has_value()) << error;
    ASSERT_EQ(back->Samples(), track.Samples());
    // With 40 samples, 0 and 3.9 s are the first and last of them, while 1.23 falls between two,
    // so interpolation is compared after decoding too.
    for (const float t : {0.0f, 1.23f, 3.9f}) {
        EXPECT_NEAR(glm::length(back->RootPositionAt(t) - track.RootPositionAt(t)), 0.0f, 1e-5f);
    }
    PoseTrack other;
    other.Reset(3, 1);
    // The layout asks for three rotations and gets two. The refused pose must leave nothing
    // behind, which the check for an empty track confirms.
    EXPECT_FALSE(other.Append(Vec3(0.0f), Quat(), std::vector<Quat>(2), std::vector<Vec3>(1))) << "a part short";
    EXPECT_TRUE(other.Empty());
}

TEST(GhostFileTest, AGhostFileReadsBackWhole) {
    const GhostFile file = SampleFile();
    const GhostFile::Decoded decoded = GhostFile::Decode(file.Encode());
    ASSERT_TRUE(decoded.file.has_value()) << decoded.error;
    EXPECT_EQ(decoded.file->game, file.game);
    EXPECT_EQ(decoded.file->date, file.date);
    EXPECT_EQ(decoded.file->recording, file.recording);
    EXPECT_FLOAT_EQ(decoded.file->seconds, file.seconds);
    EXPECT_TRUE(decoded.file->completed);
    EXPECT_EQ(decoded.file->track.Samples(), 30u);
    EXPECT_EQ(decoded.file->RefusalFor("highline 0.1", "2027-01-04", 0), "");
}

TEST(GhostFileTest, ForgedTruncatedAndForeignFilesAreRefusedWithTheReason) {
    const std::string good = SampleFile().Encode();
    // The forgeries below count their offsets from the track's own mark, so they hold whatever the
    // length of the text before it.
    const std::size_t trackStart = good.find("HLPT");
    std::string badRotation = good;
    // The first part rotation of the first sample: four zero fractions are no rotation.
    badRotation.replace(trackStart + PoseTrack::kHeaderBytes + 20, 8, std::string(8, '\0'));
    std::string moreSamples = good;
    moreSamples[trackStart + 12] = '\x7f';  // more samples than the bytes hold
    std::string hugeCount = good;
    // The two forged counts must fail at different checks: the smaller one is within range but
    // disagrees with the bytes that follow, the larger one is reported as out of range and not as
    // a wrong size.
    hugeCount[trackStart + 15] = '\x7f';  // more samples than any track
    // Each case spoils one stage of the file, from the first line through the description and the
    // track header to the samples, so the reason shows which check caught it. A reason is only a
    // part of the message, which leaves the wording around it free.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "no ghost file"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x'), "no ghost file"},
        {"a recording", "# highline recording 1\n0 key space\n", "no ghost file"},
        {"a newer format", "highline ghost 2\n{}\n", "format \" 2\""},
        {"no description", "highline ghost 1\n", "cut short"},
        {"a broken description", "highline ghost 1\n{\"game\":\n" + good.substr(trackStart), "no JSON object"},
        {"a description short of a field", "highline ghost 1\n{\"game\":\"highline 0.1\"}\n" + good.substr(trackStart),
         "lacks a field"},
        {"a field of the wrong kind",
         "highline ghost 1\n{\"game\":1,\"date\":\"x\",\"level\":0,\"completed\":true,\"seconds\":1,\"score\":0}\n" +
             good.substr(trackStart),
         "lacks a field"},
        {"no pose track", good.substr(0, trackStart), "no pose track"},
        {"cut in the track header", good.substr(0, trackStart + 10), "no pose track"},
        {"cut in a sample", good.substr(0, good.size() - 7), "cut short or padded"},
        {"padded", good + "x", "cut short or padded"},
        {"a forged count", moreSamples, "cut short or padded"},
        {"a count past any track", hugeCount, "out of range"},
        {"a forged rotation", badRotation, "no rotation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GhostFile::Decoded decoded = GhostFile::Decode(c.bytes);
        EXPECT_FALSE(decoded.file.has_value());
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
    }
    // Every cut of a good file is refused, none read as a shorter ghost.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        EXPECT_FALSE(GhostFile::Decode(std::string_view(good).substr(0, length)).file.has_value()) << length;
    }
}

TEST(GhostFileTest, AFileOfAnotherVersionDayOrMiniGameIsRefusedForTheCourse) {
    const GhostFile file = SampleFile();
    // Each row differs from the sample file in one value only, so the reason it expects can come
    // from no other mismatch.
    const struct {
        const char* game;
        const char* date;
        int level;
        const char* reason;
    } cases[] = {
        {"highline 0.2", "2027-01-04", 0, "made by highline 0.1, not by this game (highline 0.2)"},
        {"highline 0.1", "2027-01-05", 0, "of the daily course of 2027-01-04, not of 2027-01-05"},
        {"highline 0.1", "2027-01-04", 1, "a slackline ghost, not a zipline one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_NE(file.RefusalFor(c.game, c.date, c.level).find(c.reason), std::string::npos)
            << file.RefusalFor(c.game, c.date, c.level);
    }
}

}  // namespace
