/*
 * Builds the audio scene that the sound tests derive from: an engine, in-memory preferences, a
 * SoundManager and two AudioSource children, made anew for each test. SetUp wires the sources and
 * the clip table into the manager; a test then sends requests through the manager, advances time
 * with Frames and reads the results from the sources.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/audio/SoundManager.h"
#include "tests/support/TestEngine.h"

namespace shelltest {

constexpr float kDt = 0.1f;

// The samples are constant because tests compare clips by identity and position, not by content.
// The default 2 seconds at 1000 Hz gives 2000 samples.
inline std::shared_ptr<const hl::AudioClip> Clip(const std::string& name, float seconds = 2.0f) {
    constexpr int kRate = 1000;
    return hl::AudioClip::Create(name, 1, kRate,
                                 std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f));
}

// A sound manager with its two sources and a small table.
class SoundManagerScene : public ::testing::Test {
protected:
    void SetUp() override {
        hl::PlayerPrefs::OpenInMemory();
        hl::Audio::Install(engine);
        hl::GameObject* object = hl::GameObject::Create("SoundManager");
        manager = object->AddComponent<SoundManager>();
        music = hl::GameObject::Create("Music", &object->GetTransform())->AddComponent<hl::AudioSource>();
        loop = hl::GameObject::Create("Loop", &object->GetTransform())->AddComponent<hl::AudioSource>();
        manager->_AudioSource = music;
        manager->_LoopAudioSource = loop;
        // BG and ZiplineDrag are each listed twice with different clips, so a test can tell
        // whether a lookup took the first or the last entry.
        manager->AudioClips = {
            {SoundType::BtnClick, {click}},        {SoundType::BG, {bgFirst}},
            {SoundType::ZiplineDrag, {dragFirst}}, {SoundType::BG, {bgLast}},
            {SoundType::ZiplineDrag, {dragLast}},  {SoundType::Wind, {wind}},
        };
    }
    void TearDown() override { hl::PlayerPrefs::Close(); }
    // Five frames are 0.5 s, well inside the 2 s clips, so a looping position does not wrap during
    // a test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }

    // Declared first, so it is destroyed last, after the clip references below.
    hl::test::TestEngine engine;
    std::shared_ptr<const hl::AudioClip> click = Clip("click", 0.1f), bgFirst = Clip("bgFirst"),
                                         bgLast = Clip("bgLast"), dragFirst = Clip("dragFirst"),
                                         dragLast = Clip("dragLast"), wind = Clip("wind");
    SoundManager* manager = nullptr;
    hl::AudioSource* music = nullptr;
    hl::AudioSource* loop = nullptr;
};

}  // namespace shelltest
