/*
 * Pins down how SoundManager shares its two sources: music and one-shots go to one, a single loop
 * to the other. The tests send requests through the scene's manager and read clip, position and
 * volume from the sources themselves, or from the trace where logging is the subject. The sound
 * setting in GameData acts on top of the requested volumes, so several tests change it between two
 * requests. The last test loads a scene to check that one manager remains.
 */
#include "shell/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "shell/flow/GameData.h"
#include "tests/shell/SoundManagerScene.h"
#include "tests/support/TraceCapture.h"

namespace {

class SoundManagerTest : public shelltest::SoundManagerScene {};

TEST_F(SoundManagerTest, WithSoundOffNothingStartsAndTheRunningMusicIsLeftAlone) {
    manager->PlayBGGamePlay(SoundType::BG, 1.0f);
    manager->PlayLoopSound(SoundType::ZiplineDrag, 0.5f);
    // Moves the music off position zero; without this the check that it was not restarted would
    // pass even after a restart.
    Frames(3);
    const float musicTime = music->Time();
    GameData::SoundVolume(0);

    manager->PlaySound(SoundType::BtnClick, 1.0f);
    EXPECT_EQ(music->OneShotCount(), 0u);
    // The volume stays at 1.0 although 0.5 is requested and the setting is 0: the request leaves
    // the source untouched, while ChangeBGGamePlayVol applies the zero.
    manager->PlayBGGamePlay(SoundType::BG, 0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Time(), musicTime) << "not restarted";
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    // Unlike the music request, this one is not ignored: it returns false and also stops the loop
    // that is already running.
    EXPECT_FALSE(manager->PlayLoopSound(SoundType::ZiplineDrag, 1.0f));
    EXPECT_FALSE(loop->IsPlaying()) << "the loop stops";
}

TEST_F(SoundManagerTest, EffectsAndTheLoopTakeTheFirstEntryOfATypeAndMusicTheLast) {
    manager->PlayBGGamePlay(SoundType::BG, 1.0f);
    EXPECT_EQ(music->Clip(), bgLast);
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(manager->PlayLoopSound(SoundType::ZiplineDrag, 0.5f));
    EXPECT_EQ(loop->Clip(), dragFirst);
    EXPECT_TRUE(loop->Loop());
    manager->PlaySound(SoundType::BtnClick, 0.3f);
    EXPECT_EQ(music->OneShotCount(), 1u) << "one-shots ride on the music source";
    EXPECT_EQ(music->Clip(), bgLast) << "and leave its track alone";
}

TEST_F(SoundManagerTest, APlayingLoopOnlyFollowsTheRequestedVolume) {
    ASSERT_TRUE(manager->PlayLoopSound(SoundType::ZiplineDrag, 0.5f));
    Frames(5);
    const float position = loop->Time();
    ASSERT_GT(position, 0.0f);
    // Wind is requested while ZiplineDrag plays: the call reports true, yet only the volume moves,
    // from 0.5 to 1.0. Changing the clip takes a StopLoopSound first, as the end of this test
    // shows.
    EXPECT_TRUE(manager->PlayLoopSound(SoundType::Wind, 1.0f));
    EXPECT_FLOAT_EQ(loop->Volume(), 1.0f);
    EXPECT_EQ(loop->Clip(), dragFirst) << "another type does not change the clip";
    EXPECT_FLOAT_EQ(loop->Time(), position) << "nor restart it";
    manager->StopLoopSound();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_TRUE(manager->PlayLoopSound(SoundType::Wind, 1.0f));
    EXPECT_EQ(loop->Clip(), wind) << "a stopped loop starts with the requested type";
}

TEST_F(SoundManagerTest, MusicRestartsFromTheBeginningAtTheSettingTimesTheVolume) {
    manager->PlayBGGamePlay(SoundType::BG, 1.0f);
    Frames(5);
    ASSERT_GT(music->Time(), 0.0f);
    manager->PlayBGGamePlay(SoundType::BG, 1.0f);
    EXPECT_FLOAT_EQ(music->Time(), 0.0f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    // The setting of 0.5 times the requested 0.5 gives 0.25, a result that neither factor alone
    // would produce.
    GameData::SoundVolume(0.5f);
    manager->PlayBGGamePlay(SoundType::MM, 0.5f);  // no entry: the track stays, the volume follows
    EXPECT_EQ(music->Clip(), bgLast);
    EXPECT_FLOAT_EQ(music->Volume(), 0.25f);
}

TEST_F(SoundManagerTest, ChangingTheMusicVolumeKeepsTheTrackAndObeysTheSetting) {
    manager->PlayBGGamePlay(SoundType::BG, 1.0f);
    Frames(3);
    const float position = music->Time();
    manager->ChangeBGGamePlayVol(0.5f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(music->Time(), position);
    GameData::SoundVolume(0);
    // The requested 1.0 is multiplied by the setting of 0, so the source falls silent while its
    // track runs on.
    manager->ChangeBGGamePlayVol(1.0f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
    EXPECT_TRUE(music->IsPlaying()) << "silent, not stopped";
}

TEST_F(SoundManagerTest, RequestsAreTracedWithTheTypeNameAndVolume) {
    hl::test::TraceCapture trace;
    manager->PlayBGGamePlay(SoundType::BG, 1.0f);
    manager->ChangeBGGamePlayVol(0.5f);
    manager->PlaySound(SoundType::BtnClick, 0.6f);
    manager->PlayLoopSound(SoundType::ZiplineDrag, 0.5f);
    manager->PlayLoopSound(SoundType::ZiplineDrag, 1.0f);  // already playing: no line
    manager->StopLoopSound();
    std::vector<std::string> lines;
    for (const auto& e : trace.Events()) {
        // Events of other kinds are skipped, so the list holds only sound requests, in the order
        // they were made.
        if (e["ev"] == "music" || e["ev"] == "sound") {
            lines.push_back(e["ev"].get<std::string>() + " " + e["type"].get<std::string>() + " " +
                            e["action"].get<std::string>() + " " + std::to_string(e["vol"].get<double>()));
        }
    }
    // The second loop request has no line of its own, but its volume shows in the stop line, which
    // carries 1.0 instead of the 0.5 the loop started with. std::to_string prints six decimals,
    // which hides the float rounding of 0.6.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"music BG play 1.000000", "music BG volume 0.500000",
                                        "sound BtnClick oneshot 0.600000", "sound ZiplineDrag loop 0.500000",
                                        "sound ZiplineDrag stop 1.000000"}));
}

TEST_F(SoundManagerTest, TheFirstManagerSurvivesLoadsAndALaterOneRemovesItself) {
    engine.RegisterScene(0, "a", [] { hl::GameObject::Create("Duplicate")->AddComponent<SoundManager>(); });
    engine.LoadSceneNow(0);
    // The duplicate is looked for only after a tick, so a removal deferred to the end of the frame
    // counts too.
    Frames(1);
    EXPECT_EQ(SoundManager::instance.Get(), manager);
    EXPECT_EQ(hl::GameObject::Find("Duplicate"), nullptr);
    EXPECT_TRUE(manager->GetGameObject().SurvivesSceneLoad());
}

}  // namespace
