// The SDL_mixer back end against SDL's "disk" audio driver, which mixes in real time into a file
// instead of a sound card, and its "dummy" driver, which the game treats as no device.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/desktop/DesktopAudio.h"
#include "platform/audio/AudioClip.h"
#include "tests/support/Files.h"

namespace app {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<const hl::AudioClip> Tone(const char* name, double seconds, int rate = 22050, int channels = 1) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i / static_cast<std::size_t>(channels)) * 2.0 * 3.14159265 * 440.0 / rate));
    }
    return hl::AudioClip::Create(name, channels, rate, std::move(samples));
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) {
            unsetenv(name_);
        } else {
            setenv(name_, old_.c_str(), 1);
        }
    }

private:
    const char* name_;
    std::string old_;
};

// The loudest 16-bit sample written to the file from byte `from` on.
int Loudest(const std::string& path, std::size_t from) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

std::size_t FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<std::size_t>(in.tellg()) : 0;
}

// Lets the device play for a while, calling Update as the frame loop would.
void PlayFor(DesktopAudio& audio, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        audio.Update();
        std::this_thread::sleep_for(10ms);
    }
    audio.Update();
}

TEST(DesktopAudioTest, TheDummyDriverMeansSilenceNotAnError) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    DesktopAudio audio;
    std::string why;
    EXPECT_FALSE(audio.Open(why));
    EXPECT_NE(why.find("silent"), std::string::npos) << why;
    // Requests to a closed back end do nothing.
    audio.VoiceStarted(1, Tone("t", 0.1), 1.0f, false, 0.0);
    audio.VoiceVolumeChanged(1, 0.5f);
    audio.VoiceStopped(1);
    audio.Update();
    EXPECT_EQ(audio.ActiveVoices(), 0);
}

class DesktopAudioDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        output_ = dir_.File("out.raw");
        driver_ = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk");
        file_ = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", output_);
        std::string why;
        if (!audio_.Open(why)) GTEST_SKIP() << "SDL's disk audio driver is not available: " << why;
    }

    hl::test::TempDir dir_;
    std::string output_;
    std::unique_ptr<ScopedEnv> driver_, file_;
    DesktopAudio audio_;
};

TEST_F(DesktopAudioDiskTest, AOneShotEndsByItselfWhileALoopGoesOnUntilStopped) {
    audio_.VoiceStarted(1, Tone("blip", 0.05), 1.0f, false, 0.0);
    audio_.VoiceStarted(2, Tone("hum", 0.1, 48000, 2), 0.5f, true, 0.0);
    EXPECT_EQ(audio_.ActiveVoices(), 2);
    PlayFor(audio_, 400ms);
    EXPECT_EQ(audio_.ActiveVoices(), 1) << "the one-shot should have run out and the loop not";
    // The model stops the one-shot later in game time: that must not touch the loop on its channel.
    audio_.VoiceStopped(1);
    EXPECT_EQ(audio_.ActiveVoices(), 1);
    audio_.VoiceStopped(2);
    EXPECT_EQ(audio_.ActiveVoices(), 0);
}

TEST_F(DesktopAudioDiskTest, ALoopTurnedOffFinishesItsPassAndOneTurnedOnGoesRound) {
    audio_.VoiceStarted(1, Tone("loop", 0.1), 1.0f, true, 0.0);
    PlayFor(audio_, 150ms);
    audio_.VoiceLoopChanged(1, false);
    PlayFor(audio_, 400ms);
    EXPECT_EQ(audio_.ActiveVoices(), 0) << "a loop switched off should end at the end of its pass";

    audio_.VoiceStarted(2, Tone("once", 0.1), 1.0f, false, 0.0);
    audio_.VoiceLoopChanged(2, true);
    PlayFor(audio_, 400ms);
    EXPECT_EQ(audio_.ActiveVoices(), 1) << "a one-pass voice switched to looping should go on";
    audio_.VoiceStopped(2);
}

TEST_F(DesktopAudioDiskTest, VolumeChangesReachAVoiceThatIsSounding) {
    audio_.VoiceStarted(1, Tone("tone", 2.0), 0.0f, true, 0.0);
    PlayFor(audio_, 250ms);
    const std::size_t mark = FileSize(output_);
    EXPECT_EQ(Loudest(output_, 0), 0) << "a voice at volume 0 was heard";
    audio_.VoiceVolumeChanged(1, 1.0f);
    PlayFor(audio_, 250ms);
    EXPECT_GT(Loudest(output_, mark), 8000) << "the voice turned up stayed quiet";
    audio_.VoiceStopped(1);
}

TEST_F(DesktopAudioDiskTest, AVoiceStartedPartWayPlaysTheRestOfItsClip) {
    // Started 0.45 s into a half-second clip: a tenth of a second is left.
    audio_.VoiceStarted(1, Tone("tail", 0.5), 1.0f, false, 0.45);
    audio_.VoiceStarted(2, Tone("gone", 0.5), 1.0f, false, 0.6);  // already over
    EXPECT_EQ(audio_.ActiveVoices(), 1);
    PlayFor(audio_, 350ms);
    EXPECT_EQ(audio_.ActiveVoices(), 0);
}

TEST_F(DesktopAudioDiskTest, ManyOverlappingVoicesGetMoreChannels) {
    const auto clip = Tone("many", 1.0);
    for (hl::AudioVoiceId id = 1; id <= 40; ++id) audio_.VoiceStarted(id, clip, 0.1f, false, 0.0);
    EXPECT_EQ(audio_.ActiveVoices(), 40);
    for (hl::AudioVoiceId id = 1; id <= 40; ++id) audio_.VoiceStopped(id);
    EXPECT_EQ(audio_.ActiveVoices(), 0);
}

}  // namespace
}  // namespace app
