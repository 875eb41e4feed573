#include "content/assets/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace content {

namespace detail {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kRate = static_cast<float>(kSoundRate);

// A private noise stream, so making sounds never draws from the game's shared generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    // Uniform in [-1, 1).
    float Next() noexcept {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
public:
    explicit LowPass(float cutoff) { SetCutoff(cutoff); }
    void SetCutoff(float cutoff) noexcept { a_ = 1.0f - std::exp(-kTwoPi * cutoff / kRate); }
    float Step(float x) noexcept { return y_ += a_ * (x - y_); }

private:
    float a_ = 0.0f;
    float y_ = 0.0f;
};

// Band-pass biquad (constant peak gain); centre in Hz, q the resonance.
class BandPass {
public:
    BandPass(float centre, float q) { Set(centre, q); }
    void Set(float centre, float q) noexcept {
        const float w = kTwoPi * std::clamp(centre, 20.0f, kRate * 0.45f) / kRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float Step(float x) noexcept {
        const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

[[nodiscard]] int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
[[nodiscard]] float Seconds(int frame) {
    return static_cast<float>(frame) / kRate;
}
[[nodiscard]] float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Attack-decay envelope: linear rise over `attack` seconds, then exponential fall with `decay` (s).
[[nodiscard]] float Envelope(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A soft bell-like tone: fundamental plus a quieter octave.
[[nodiscard]] float Tone(float phase) {
    return std::sin(phase) + 0.3f * std::sin(2.0f * phase);
}

// Peak-normalises to `peak` and fades the last few milliseconds so a clip never ends on a step.
void Finish(std::vector<float>& s, float peak, bool fadeTail = true) {
    float max = 0.0f;
    for (float v : s) max = std::max(max, std::abs(v));
    if (max > 0.0f) {
        for (float& v : s) v *= peak / max;
    }
    if (!fadeTail) return;
    const int fade = std::min(static_cast<int>(s.size()), Frames(0.004f));
    for (int i = 0; i < fade; ++i)
        s[s.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / fade;
}

// Makes a noise-based loop seamless: the last `overlap` seconds are blended into the start and cut.
void CrossfadeLoop(std::vector<float>& s, float overlap) {
    const int n = Frames(overlap);
    if (static_cast<int>(s.size()) <= 2 * n) return;
    const std::size_t tail = s.size() - static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / n;  // 0 at the start of the loop: all tail
        s[static_cast<std::size_t>(i)] =
            s[static_cast<std::size_t>(i)] * w + s[tail + static_cast<std::size_t>(i)] * (1.0f - w);
    }
    s.resize(tail);
}

// A note added into a buffer: a tone with an envelope, starting at `at` seconds.
void AddNote(std::vector<float>& s, float at, float note, float length, float gain, float attack = 0.01f) {
    const int start = Frames(at);
    const int count = Frames(length);
    const float freq = Midi(note);
    for (int i = 0; i < count && start + i < static_cast<int>(s.size()); ++i) {
        const float t = Seconds(i);
        const float release = std::clamp((length - t) / 0.03f, 0.0f, 1.0f);
        s[static_cast<std::size_t>(start + i)] +=
            gain * Tone(kTwoPi * freq * t) * Envelope(t, attack, length * 0.5f) * release;
    }
}

// What a sound type's clip is made of. The buffer holds `seconds` (plus `loopOverlap` for a loop,
// whose crossfade then cuts that much off again), so the clip's length is known without making it.
struct Recipe {
    const char* name;
    int channels;
    float seconds;
    float loopOverlap;  // seconds; 0 for a sound that does not loop by crossfade
    std::vector<float> (*make)(const Recipe&);
};

// Mono frames of the finished clip, as the recipe's function leaves them.
[[nodiscard]] std::size_t FrameCount(const Recipe& r) {
    if (r.loopOverlap <= 0.0f) return static_cast<std::size_t>(Frames(r.seconds));
    return static_cast<std::size_t>(Frames(r.seconds + r.loopOverlap) - Frames(r.loopOverlap));
}

constexpr float kMenuBeat = 60.0f / 84.0f;  // seconds
constexpr float kGameplayBeat = 0.5f;

// --- effects ---

std::vector<float> Click(const Recipe& r) {
    // A tick: a 2.4 kHz ping gone in 25 ms over a tiny noise transient.
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(11);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        s[i] = std::sin(kTwoPi * 2400.0f * t) * std::exp(-t / 0.006f) +
               0.4f * noise.Next() * std::exp(-t / 0.002f);
    }
    Finish(s, 0.7f);
    return s;
}

std::vector<float> FinishJingle(const Recipe& r) {
    // Rising major arpeggio C5 E5 G5 and a held C6: "you made it".
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    const float notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) AddNote(s, 0.11f * i, notes[i], 0.2f, 0.8f);
    AddNote(s, 0.33f, 84, 0.65f, 1.0f);
    AddNote(s, 0.33f, 79, 0.65f, 0.5f);
    Finish(s, 0.8f);
    return s;
}

std::vector<float> FailSting(const Recipe& r) {
    // Three falling square-ish notes and a long sagging low one: the classic "wah wah wah waaah".
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    const float notes[] = {67, 66, 65};
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const int step = std::min(3, static_cast<int>(t / 0.25f));
        const float local = t - 0.25f * static_cast<float>(step);
        float note = step < 3 ? notes[step] : 64.0f - 0.6f * local;  // the last one sags
        note += 0.15f * std::sin(kTwoPi * 5.0f * t);                 // a sad wobble
        phase += kTwoPi * Midi(note) / kRate;
        const float length = step < 3 ? 0.22f : 0.55f;
        const float gate = std::clamp((length - local) / 0.03f, 0.0f, 1.0f) * std::min(1.0f, local / 0.01f);
        s[i] = std::tanh(2.5f * std::sin(phase)) * gate;
    }
    LowPass soften(2500.0f);
    for (float& v : s) v = soften.Step(v);
    Finish(s, 0.7f);
    return s;
}

std::vector<float> GlassCrash(const Recipe& r) {
    // A bright noise burst with a scatter of high, quickly dying pings: shards.
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(23);
    BandPass air(5000.0f, 0.8f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        s[i] = air.Step(noise.Next()) * std::exp(-t / 0.09f) * 1.8f;
    }
    const float shardFreq[] = {3150, 4420, 5230, 6170, 3790, 7010, 4890, 5660};
    const float shardAt[] = {0.0f, 0.015f, 0.04f, 0.07f, 0.11f, 0.16f, 0.23f, 0.31f};
    for (int k = 0; k < 8; ++k) {
        const int start = Frames(shardAt[k]);
        for (int i = 0; start + i < static_cast<int>(s.size()); ++i) {
            const float t = Seconds(i);
            s[static_cast<std::size_t>(start + i)] +=
                0.35f * std::sin(kTwoPi * shardFreq[k] * t) * std::exp(-t / 0.05f);
        }
    }
    Finish(s, 0.8f);
    return s;
}

std::vector<float> Impact(const Recipe& r) {
    // A heavy thud: a low knock falling in pitch under a short crunch of noise, with a wooden rattle.
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(53);
    LowPass crunch(1600.0f);
    float knock = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        knock += kTwoPi * (55.0f + 110.0f * std::exp(-t / 0.05f)) / kRate;
        const float attack = std::min(1.0f, t / 0.003f);
        s[i] = attack * (std::sin(knock) * std::exp(-t / 0.16f) * 1.1f + crunch.Step(noise.Next()) * std::exp(-t / 0.04f) * 1.6f);
    }
    const float rattleAt[] = {0.05f, 0.09f, 0.14f};
    for (const float at : rattleAt) {
        const int start = Frames(at);
        for (int i = 0; start + i < static_cast<int>(s.size()); ++i) {
            const float t = Seconds(i);
            s[static_cast<std::size_t>(start + i)] += 0.25f * std::sin(kTwoPi * 420.0f * t) * std::exp(-t / 0.02f);
        }
    }
    Finish(s, 0.85f);
    return s;
}

std::vector<float> FallingWhoosh(const Recipe& r) {
    // Rushing air whose pitch drops as the body falls away, with a faint falling whistle.
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(37);
    BandPass rush(1800.0f, 1.5f);
    float whistle = 0.0f;
    const float length = Seconds(static_cast<int>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float u = t / length;
        rush.Set(1800.0f * std::pow(0.15f, u), 1.5f);
        whistle += kTwoPi * (1400.0f - 900.0f * u) / kRate;
        const float swell = std::sin(3.14159265f * std::min(1.0f, u * 1.3f));
        s[i] = (rush.Step(noise.Next()) * 2.5f + 0.12f * std::sin(whistle)) * swell;
    }
    Finish(s, 0.8f);
    return s;
}

std::vector<float> WindLoop(const Recipe& r) {
    // Low rumbling noise that swells and sighs, with a thin whistle riding the gusts; loops cleanly.
    const float loop = r.seconds;
    const float overlap = r.loopOverlap;
    std::vector<float> s(static_cast<std::size_t>(Frames(loop + overlap)));
    Noise noise(41);
    LowPass body(400.0f);
    BandPass howl(900.0f, 6.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float gust =
            0.6f + 0.4f * std::sin(kTwoPi * t / loop) * std::sin(kTwoPi * 2.0f * t / loop + 1.0f);
        howl.Set(700.0f + 400.0f * gust, 6.0f);
        const float n = noise.Next();
        s[i] = (body.Step(n) * 3.0f + howl.Step(n) * 0.6f * gust) * gust;
    }
    CrossfadeLoop(s, overlap);
    Finish(s, 0.6f, false);
    return s;
}

std::vector<float> BoostPick(const Recipe& r) {
    // A fast upward glide with a sparkle on top: a power-up.
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    float phase = 0.0f;
    float sparkle = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float glide = std::min(1.0f, t / 0.25f);
        const float freq = 520.0f * std::pow(2.0f, 1.7f * glide);
        phase += kTwoPi * freq / kRate;
        sparkle += kTwoPi * freq * 2.0f / kRate;
        const float env = std::min(1.0f, t / 0.01f) * std::exp(-std::max(0.0f, t - 0.22f) / 0.08f);
        s[i] =
            (std::sin(phase) + 0.3f * std::sin(sparkle) * (0.5f + 0.5f * std::sin(kTwoPi * 30.0f * t))) * env;
    }
    Finish(s, 0.7f);
    return s;
}

std::vector<float> ZiplineDragLoop(const Recipe& r) {
    // The trolley's hiss on the cable with a rolling grind of the pulley wheels; loops cleanly.
    const float loop = r.seconds;
    const float overlap = r.loopOverlap;
    std::vector<float> s(static_cast<std::size_t>(Frames(loop + overlap)));
    Noise noise(53);
    BandPass hiss(3200.0f, 2.0f);
    LowPass grindTone(600.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float n = noise.Next();
        const float rattle = 0.5f + 0.5f * std::sin(kTwoPi * 24.0f * t);  // 24 whole cycles a loop
        const float grind =
            grindTone.Step(std::tanh(3.0f * std::sin(kTwoPi * 90.0f * t)) * (0.6f + 0.4f * n));
        s[i] = hiss.Step(n) * 1.4f * (0.8f + 0.2f * rattle) + 0.5f * grind * rattle;
    }
    CrossfadeLoop(s, overlap);
    Finish(s, 0.6f, false);
    return s;
}

// A soft step on the rope: a low thump and a short rustle, panned to one side.
std::vector<float> Footstep(const Recipe& r, bool left) {
    const int frames = Frames(r.seconds);
    std::vector<float> mono(static_cast<std::size_t>(frames));
    Noise noise(left ? 61u : 67u);
    LowPass rustle(1200.0f);
    const float thump = left ? 95.0f : 115.0f;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        mono[i] = std::sin(kTwoPi * thump * t) * Envelope(t, 0.004f, 0.03f) +
                  0.5f * rustle.Step(noise.Next()) * Envelope(t, 0.002f, 0.02f);
    }
    Finish(mono, 0.5f);
    const float near = 1.0f;
    const float far = 0.35f;
    std::vector<float> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        stereo[2 * i] = mono[i] * (left ? near : far);
        stereo[2 * i + 1] = mono[i] * (left ? far : near);
    }
    return stereo;
}

// A small crowd cheering: voices on an open "ah" that rise and waver, and clapping under them.
std::vector<float> CrowdCheer(const Recipe& r) {
    constexpr int kVoices = 9;
    constexpr int kClaps = 26;
    const float length = r.seconds;
    std::vector<float> s(static_cast<std::size_t>(Frames(length)));
    Noise noise(83);
    for (int v = 0; v < kVoices; ++v) {
        const float base = 190.0f + 30.0f * static_cast<float>(v) + 25.0f * noise.Next();
        const float start = 0.03f * static_cast<float>(v) + 0.02f * (noise.Next() + 1.0f);
        const float wobble = 4.5f + 1.5f * noise.Next();
        BandPass low(750.0f + 80.0f * noise.Next(), 3.0f);   // the vowel's first two formants
        BandPass high(1150.0f + 100.0f * noise.Next(), 4.0f);
        float phase = 0.0f;
        for (std::size_t i = static_cast<std::size_t>(Frames(start)); i < s.size(); ++i) {
            const float t = Seconds(static_cast<int>(i)) - start;
            // Each voice glides up by a third as it opens, then wavers.
            const float freq = base * (1.0f + 0.25f * std::min(1.0f, t / 0.35f)) * (1.0f + 0.02f * std::sin(kTwoPi * wobble * t));
            phase += kTwoPi * freq / kRate;
            const float saw = 2.0f * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5f));
            const float breath = 0.25f * noise.Next();
            const float env = std::min(1.0f, t / 0.12f) * std::exp(-std::max(0.0f, t - 0.9f) / 0.6f);
            const float x = saw + breath;
            s[i] += (low.Step(x) + 0.6f * high.Step(x)) * env;
        }
    }
    BandPass clapTone(1600.0f, 1.2f);
    std::vector<float> claps(s.size(), 0.0f);
    for (int c = 0; c < kClaps; ++c) {
        const float at = 0.15f + 2.0f * (static_cast<float>(c) + 0.5f * (noise.Next() + 1.0f)) / kClaps;
        const int start = Frames(at);
        for (int k = 0; k < Frames(0.05f) && start + k < static_cast<int>(claps.size()); ++k) {
            claps[static_cast<std::size_t>(start + k)] += noise.Next() * std::exp(-Seconds(k) / 0.009f);
        }
    }
    float clapPeak = 0.0f, voicePeak = 0.0f;
    for (float& c : claps) {
        c = clapTone.Step(c);
        clapPeak = std::max(clapPeak, std::abs(c));
    }
    for (float v : s) voicePeak = std::max(voicePeak, std::abs(v));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float fade = std::min(1.0f, (length - t) / 0.5f);
        s[i] = (s[i] / std::max(voicePeak, 1e-6f) + 0.45f * claps[i] / std::max(clapPeak, 1e-6f)) * fade;
    }
    Finish(s, 0.6f);
    return s;
}

// A bird coming down onto the rod: a flurry of wing beats that slows as it settles, and a chirp.
std::vector<float> BirdLanding(const Recipe& r) {
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(89);
    BandPass feathers(1400.0f, 1.2f);
    // Eight beats, closer at first and wider apart as the wings fold.
    float at = 0.0f;
    for (int beat = 0; beat < 8; ++beat) {
        const int start = Frames(at);
        const float gain = 1.0f - 0.09f * static_cast<float>(beat);
        for (int k = 0; k < Frames(0.05f) && start + k < static_cast<int>(s.size()); ++k) {
            const float t = Seconds(k);
            s[static_cast<std::size_t>(start + k)] += gain * feathers.Step(noise.Next()) * 3.0f * Envelope(t, 0.006f, 0.014f);
        }
        at += 0.045f + 0.012f * static_cast<float>(beat);
    }
    // Two quick rising chirps once it sits.
    for (int chirp = 0; chirp < 2; ++chirp) {
        const float start = at + 0.03f + 0.09f * static_cast<float>(chirp);
        float phase = 0.0f;
        for (int k = 0; k < Frames(0.07f) && Frames(start) + k < static_cast<int>(s.size()); ++k) {
            const float t = Seconds(k);
            phase += kTwoPi * (2900.0f + 1800.0f * t / 0.07f) / kRate;
            s[static_cast<std::size_t>(Frames(start) + k)] += 0.5f * std::sin(phase) * Envelope(t, 0.005f, 0.025f);
        }
    }
    Finish(s, 0.6f);
    return s;
}

// A crate or a spiked ball smashed at speed: a low thud, splintering cracks and rattling debris.
std::vector<float> HurdleSmash(const Recipe& r) {
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(97);
    LowPass thudTone(300.0f);
    BandPass splinter(2200.0f, 1.5f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float n = noise.Next();
        s[i] = 1.6f * std::sin(kTwoPi * (70.0f - 30.0f * std::min(1.0f, t / 0.15f)) * t) * Envelope(t, 0.002f, 0.07f) +
               2.5f * thudTone.Step(n) * Envelope(t, 0.001f, 0.05f) + 1.4f * splinter.Step(n) * Envelope(t, 0.002f, 0.12f);
    }
    const float crackAt[] = {0.0f, 0.025f, 0.06f, 0.1f, 0.17f, 0.26f, 0.36f};
    for (int c = 0; c < 7; ++c) {
        const int start = Frames(crackAt[c]);
        const float gain = 0.9f * std::exp(-crackAt[c] / 0.2f);
        for (int k = 0; k < Frames(0.02f) && start + k < static_cast<int>(s.size()); ++k) {
            s[static_cast<std::size_t>(start + k)] += gain * noise.Next() * std::exp(-Seconds(k) / 0.004f);
        }
    }
    Finish(s, 0.85f);
    return s;
}

// The trolley braking onto the finish deck: a falling squeal of the wheels on the cable, a thump
// of boots on the boards and a two-note bell.
std::vector<float> ZiplineFinish(const Recipe& r) {
    std::vector<float> s(static_cast<std::size_t>(Frames(r.seconds)));
    Noise noise(101);
    BandPass squeal(2600.0f, 12.0f);
    constexpr float kBrake = 0.45f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        if (t < kBrake) {
            squeal.Set(2600.0f - 1400.0f * t / kBrake, 12.0f);
            s[i] += 1.5f * squeal.Step(noise.Next()) * std::min(1.0f, t / 0.03f) * (1.0f - t / kBrake);
        }
        const float landed = t - kBrake;
        if (landed >= 0.0f) s[i] += 0.9f * std::sin(kTwoPi * 85.0f * landed) * Envelope(landed, 0.003f, 0.06f);
    }
    AddNote(s, kBrake + 0.08f, 88, 0.5f, 0.55f, 0.002f);
    AddNote(s, kBrake + 0.26f, 93, 0.7f, 0.6f, 0.002f);
    Finish(s, 0.75f);
    return s;
}

// --- music ---

// Chords of a loop, one per bar, as the MIDI notes of a root-position triad.
struct Bar {
    float root;
    bool minor;
};

std::vector<float> MenuMusic(const Recipe& r) {
    // Calm: slow arpeggios over I - vi - IV - V in C at 84 bpm, two beats a chord, about 5.7 s a loop.
    constexpr float kBeat = kMenuBeat;
    constexpr Bar kBars[] = {{60, false}, {57, true}, {65, false}, {67, false}};
    const float length = r.seconds;
    std::vector<float> s(static_cast<std::size_t>(Frames(length)));
    for (int bar = 0; bar < 4; ++bar) {
        const float at = bar * 2 * kBeat;
        const float third = kBars[bar].root + (kBars[bar].minor ? 3.0f : 4.0f);
        const float chord[] = {kBars[bar].root, third, kBars[bar].root + 7.0f, kBars[bar].root + 12.0f};
        AddNote(s, at, kBars[bar].root - 12.0f, 2 * kBeat - 0.02f, 0.5f, 0.05f);  // bass
        for (int k = 0; k < 4; ++k) AddNote(s, at + k * kBeat * 0.5f, chord[k], kBeat * 1.2f, 0.35f, 0.02f);
    }
    Finish(s, 0.5f, false);
    return s;
}

std::vector<float> GameplayMusic(const Recipe& r) {
    // Lively: a bouncing bass, off-beat chord stabs and a ticking hat, vi - IV - I - V in C at 120 bpm.
    constexpr float kBeat = kGameplayBeat;
    constexpr Bar kBars[] = {{57, true}, {65, false}, {60, false}, {67, false}};
    const float length = r.seconds;
    std::vector<float> s(static_cast<std::size_t>(Frames(length)));
    for (int bar = 0; bar < 4; ++bar) {
        const float at = bar * 4 * kBeat;
        const float root = kBars[bar].root;
        const float third = root + (kBars[bar].minor ? 3.0f : 4.0f);
        for (int beat = 0; beat < 4; ++beat) {
            const float bt = at + beat * kBeat;
            AddNote(s, bt, root - 24.0f + (beat % 2 == 1 ? 12.0f : 0.0f), kBeat * 0.8f, 0.6f, 0.005f);
            AddNote(s, bt + kBeat * 0.5f, root, kBeat * 0.3f, 0.2f, 0.005f);
            AddNote(s, bt + kBeat * 0.5f, third, kBeat * 0.3f, 0.2f, 0.005f);
            AddNote(s, bt + kBeat * 0.5f, root + 7.0f, kBeat * 0.3f, 0.2f, 0.005f);
        }
    }
    Noise noise(71);
    for (int i = 0; i < 16 * 2; ++i) {  // eighth-note hats
        const int start = Frames(i * kBeat * 0.5f);
        for (int k = 0; k < Frames(0.03f) && start + k < static_cast<int>(s.size()); ++k) {
            s[static_cast<std::size_t>(start + k)] += 0.12f * noise.Next() * std::exp(-Seconds(k) / 0.008f);
        }
    }
    Finish(s, 0.5f, false);
    return s;
}

std::vector<float> LeftFootstep(const Recipe& r) { return Footstep(r, true); }
std::vector<float> RightFootstep(const Recipe& r) { return Footstep(r, false); }

// Every MenuMusic and GameplayMusic loop is four bars: two and four beats a bar.
const Recipe& RecipeFor(SoundType type) {
    static const Recipe kClick{"Click", 1, 0.04f, 0.0f, Click};
    static const Recipe kFinish{"FinishJingle", 1, 1.0f, 0.0f, FinishJingle};
    static const Recipe kFail{"FailSting", 1, 1.3f, 0.0f, FailSting};
    static const Recipe kGlass{"GlassCrash", 1, 0.7f, 0.0f, GlassCrash};
    static const Recipe kFalling{"FallingWhoosh", 1, 1.2f, 0.0f, FallingWhoosh};
    static const Recipe kWind{"WindLoop", 1, 3.0f, 0.4f, WindLoop};
    static const Recipe kMenu{"MenuMusic", 1, 4 * 2 * kMenuBeat, 0.0f, MenuMusic};
    static const Recipe kGameplay{"GameplayMusic", 1, 4 * 4 * kGameplayBeat, 0.0f, GameplayMusic};
    static const Recipe kBoost{"BoostPick", 1, 0.45f, 0.0f, BoostPick};
    static const Recipe kDrag{"ZiplineDrag", 1, 1.0f, 0.15f, ZiplineDragLoop};
    static const Recipe kLeftFoot{"LeftFootstep", 2, 0.14f, 0.0f, LeftFootstep};
    static const Recipe kRightFoot{"RightFootstep", 2, 0.14f, 0.0f, RightFootstep};
    static const Recipe kCheer{"CrowdCheer", 1, 2.6f, 0.0f, CrowdCheer};
    static const Recipe kBirdLanding{"BirdLanding", 1, 1.0f, 0.0f, BirdLanding};
    static const Recipe kHurdleSmash{"HurdleSmash", 1, 0.6f, 0.0f, HurdleSmash};
    static const Recipe kZiplineFinish{"ZiplineFinish", 1, 1.4f, 0.0f, ZiplineFinish};
    static const Recipe kImpact{"Impact", 1, 0.6f, 0.0f, Impact};
    switch (type) {
        case SoundType::BtnClick: return kClick;
        case SoundType::Finish: return kFinish;
        case SoundType::Fail: return kFail;
        case SoundType::GlassCrash: return kGlass;
        case SoundType::PlayerFalling: return kFalling;
        case SoundType::Wind: return kWind;
        case SoundType::MM: return kMenu;
        case SoundType::BG: return kGameplay;
        case SoundType::BoostPick: return kBoost;
        case SoundType::ZiplineDrag: return kDrag;
        case SoundType::LeftFoot: return kLeftFoot;
        case SoundType::RightFoot: return kRightFoot;
        case SoundType::Cheer: return kCheer;
        case SoundType::BirdLanding: return kBirdLanding;
        case SoundType::HurdleSmash: return kHurdleSmash;
        case SoundType::ZiplineFinish: return kZiplineFinish;
        case SoundType::Impact: return kImpact;
    }
    return kClick;
}

}  // namespace detail

std::shared_ptr<const hl::AudioClip> SynthesiseClip(SoundType type) {
    const detail::Recipe& recipe = detail::RecipeFor(type);
    return hl::AudioClip::Create(recipe.name, recipe.channels, kSoundRate, recipe.make(recipe));
}

std::vector<AudioClips> MakeSoundTable() {
    std::vector<AudioClips> table;
    table.reserve(kSoundTypeCount);
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        const detail::Recipe& recipe = detail::RecipeFor(type);
        table.push_back(AudioClips{type, {hl::AudioClip::CreateDeferred(recipe.name, recipe.channels, kSoundRate,
                                                                        detail::FrameCount(recipe),
                                                                        [&recipe] { return recipe.make(recipe); })}});
    }
    return table;
}

}  // namespace content
