#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Engine.h"

namespace hl {
class Text;
}

// Captions for the sound cues that matter to play, for players who cannot hear them: the wind
// rising, the bird landing on the rod and the crowd cheering. With the setting on, a cue shows its
// words on the caption bar of the run's screen for kSeconds of game time (a later cue replaces an
// earlier one); with it off, cues show nothing. Traces {"ev":"caption","cue":...,"text":...}.
class Captions : public hl::Component {
public:
    enum class Cue : std::uint8_t { Wind, BirdLanding, Crowd };

    static constexpr float kSeconds = 3.0f;

    // The live captions of the scene (the last woken); none outside the gameplay scene.
    static inline hl::Ref<Captions> instance;

    hl::Ref<hl::GameObject> CaptionBar;  // shown while a caption is up
    hl::Ref<hl::Text> CaptionText;

    // A cue happened: shown when the setting is on and a caption bar lives.
    static void Say(Cue cue);
    [[nodiscard]] static std::string_view Words(Cue cue) noexcept;
    [[nodiscard]] static std::string_view Name(Cue cue) noexcept;

    void Awake() override;
    void Update() override;

private:
    void Show(Cue cue);

    float left_ = 0.0f;  // seconds the caption stays up
};
