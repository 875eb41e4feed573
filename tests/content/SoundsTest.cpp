/*
 * Measures the game's synthesised sounds by their raw samples, so a change to the synthesis that
 * spoils a sound's character fails here. Clips come by two routes: the sound table, whose clips
 * are still unmade when handed out, and content::SynthesiseClip, which gives a clip for one type.
 * The first test holds the two routes to identical samples, so what the later tests find in
 * directly made clips also applies to the table's.
 */
#include "content/assets/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <vector>

namespace {

// Zero crossings per second of one channel over a part of the clip: a rough pitch.
double CrossingRate(const hl::AudioClip& clip, double from, double to) {
    // from and to are fractions of the clip's frames, with from below to: the unsigned frame
    // difference is the divisor at the end.
    const auto samples = clip.Samples();
    const std::size_t channels = static_cast<std::size_t>(clip.Channels());
    const std::size_t first = static_cast<std::size_t>(from * static_cast<double>(clip.FrameCount()));
    const std::size_t last = static_cast<std::size_t>(to * static_cast<double>(clip.FrameCount()));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // Stepping by the channel count reads channel 0 alone. Zero counts as positive, so silence
        // adds nothing and -0.1, 0, 0.1 is one crossing. A 440 Hz sine gives about 880 per second,
        // which is fine for comparing rates.
        if ((samples[(i - 1) * channels] < 0.0f) != (samples[i * channels] < 0.0f)) ++crossings;
    }
    return crossings / (static_cast<double>(last - first) / clip.SampleRate());
}

// A plain sum of squares, not divided by length, so it suits comparing channels of one clip.
double Energy(const hl::AudioClip& clip, int channel) {
    double sum = 0.0;
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        const double v =
            clip.Samples()[i * static_cast<std::size_t>(clip.Channels()) + static_cast<std::size_t>(channel)];
        sum += v * v;
    }
    return sum;
}

TEST(SoundsTest, EverySoundTypeHasOneAudibleShortClipThatIsTheSameOnEveryRun) {
    const auto table = content::MakeSoundTable();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kSoundTypeCount));
    std::set<std::string> names;
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        const auto& entry = table[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.soundType, type);
        ASSERT_EQ(entry.audioClip.size(), 1u) << SoundTypeName(type);
        const hl::AudioClip& clip = *entry.audioClip[0];
        // Has to come before the Samples() call below, which needs the finished sound.
        EXPECT_FALSE(clip.Ready()) << clip.Name() << ": the table makes no sound before one is needed";
        names.insert(clip.Name());
        EXPECT_GT(clip.Length(), 0.02f) << clip.Name();
        EXPECT_LE(clip.Length(), 8.0f) << clip.Name();
        float peak = 0.0f;
        for (float v : clip.Samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << clip.Name() << " is audible";
        EXPECT_LE(peak, 1.0f) << clip.Name() << " never clips";

        // The length the table promised is the length synthesis gives.
        const auto again = content::SynthesiseClip(type);
        EXPECT_EQ(again->FrameCount(), clip.FrameCount()) << clip.Name();
        // Fatal on a mismatch, because std::equal below is given no end for the second range.
        ASSERT_EQ(again->Samples().size(), clip.Samples().size());
        EXPECT_TRUE(std::equal(clip.Samples().begin(), clip.Samples().end(), again->Samples().begin()))
            << clip.Name();
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kSoundTypeCount)) << "each clip has a name of its own";
}

TEST(SoundsTest, ClicksAndStepsAreShortWhileLoopsRunForSeconds) {
    EXPECT_LT(content::SynthesiseClip(SoundType::BtnClick)->Length(), 0.1f);
    EXPECT_LT(content::SynthesiseClip(SoundType::LeftFoot)->Length(), 0.2f);
    for (SoundType loop : {SoundType::Wind, SoundType::MM, SoundType::BG, SoundType::ZiplineDrag}) {
        EXPECT_GE(content::SynthesiseClip(loop)->Length(), 1.0f) << SoundTypeName(loop);
    }
}

TEST(SoundsTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    for (SoundType loop : {SoundType::Wind, SoundType::MM, SoundType::BG, SoundType::ZiplineDrag}) {
        const auto clip = content::SynthesiseClip(loop);
        const auto s = clip->Samples();
        // The step across the seam is no larger than the clip's typical step from one sample to the next.
        double typical = 0.0;
        // This keeps the largest step, not an average: if it is 0.05, ends of 0.02 and -0.02 pass
        // with a seam of 0.04.
        for (std::size_t i = 1; i < s.size(); ++i)
            typical = std::max(typical, double(std::abs(s[i] - s[i - 1])));
        EXPECT_LE(std::abs(s.front() - s.back()), typical) << SoundTypeName(loop);
    }
}

TEST(SoundsTest, TheFinishJingleRisesTheFailStingFallsAndTheBoostGlidesUp) {
    const auto finish = content::SynthesiseClip(SoundType::Finish);
    // Rates are per second, so windows of unequal width compare fairly.
    EXPECT_GT(CrossingRate(*finish, 0.35, 0.7), CrossingRate(*finish, 0.0, 0.1));
    const auto fail = content::SynthesiseClip(SoundType::Fail);
    EXPECT_LT(CrossingRate(*fail, 0.6, 0.9), CrossingRate(*fail, 0.0, 0.15));
    const auto boost = content::SynthesiseClip(SoundType::BoostPick);
    EXPECT_GT(CrossingRate(*boost, 0.4, 0.5), CrossingRate(*boost, 0.0, 0.1));
}

TEST(SoundsTest, FootstepsAreStereoAndSoundOnTheirOwnSide) {
    const auto left = content::SynthesiseClip(SoundType::LeftFoot);
    const auto right = content::SynthesiseClip(SoundType::RightFoot);
    // Energy indexes channel 1 below, which in a mono clip would run past the last sample.
    ASSERT_EQ(left->Channels(), 2);
    ASSERT_EQ(right->Channels(), 2);
    // Twice the energy is about 1.4 times the amplitude.
    EXPECT_GT(Energy(*left, 0), 2.0 * Energy(*left, 1));
    EXPECT_GT(Energy(*right, 1), 2.0 * Energy(*right, 0));
}

}  // namespace
