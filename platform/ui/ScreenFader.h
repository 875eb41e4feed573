#pragma once

#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class Engine;

// Darkens the whole screen to a colour and back. An engine service living as a component on a
// persistent object ("ScreenFader", kept across scene loads) that ScreenFader::Install(engine)
// creates; the session installs it at start, tests after making theirs. Instance() is empty when
// no fader lives in the running engine (never installed, or its engine is gone), so callers can fall
// back to a plain delay. The front-end draws OverlayColor() over everything, UI included.
//
// Timing is in real (unscaled) time, so a paused game (time scale 0) can still fade. A fade moves the
// opacity linearly toward its end at 1/seconds per second from wherever it is now: from clear, a
// fade-out takes exactly `seconds`; one asked for half way through a fade-in takes half as long.
// The opacity advances in the fader's Update, which runs before the scene's (its object is created
// before any scene loads), and a fade-out's callbacks run there in the first frame whose opacity
// reaches 1, in the order they were asked for.
//
// The fader keeps its own time whether or not anything draws it: with no renderer attached (headless
// runs, tests) a fade-out still calls back after its duration, so nothing waiting on it stalls.
// NOTE: do not deactivate the fader's object; a stopped fader holds its callbacks.
class ScreenFader final : public Component {
public:
    // The fader of the running engine, or nullptr.
    [[nodiscard]] static ScreenFader* Instance() noexcept { return instance_.Get(); }
    // Creates the fader in `engine` (clear, black, nothing pending), or resets the one already there.
    static ScreenFader& Install(Engine& engine);

    // Fades to opaque over `seconds` (0 or less: at once), then calls `done` once. With an `owner`
    // the call is dropped if that component is destroyed first (pass the component whose members the
    // callback uses); without one it outlives scene loads. A fade-out asked for while another runs
    // continues the same fade, and every callback waiting runs when it ends.
    void FadeOut(float seconds, std::function<void()> done = {}, Component* owner = nullptr);
    // Fades back to clear over `seconds` (0 or less: at once). Interrupting a fade-out drops its
    // callbacks, since the screen they wait for never comes; a warning says so.
    void FadeIn(float seconds);

    [[nodiscard]] float Opacity() const noexcept { return static_cast<float>(opacity_); }
    [[nodiscard]] bool IsFading() const noexcept { return fading_; }
    [[nodiscard]] Color GetColor() const noexcept { return color_; }
    void SetColor(Color color) noexcept { color_ = color; }
    // What to draw over the screen: the colour with its alpha scaled by the opacity.
    [[nodiscard]] Color OverlayColor() const noexcept { return color_.WithAlpha(color_.a * Opacity()); }

    // The front-end says whether it draws the fader (process-wide, so it may say so before any fader
    // exists). Timing never depends on it; it tells tools and tests which path a run took.
    static void SetRendererAttached(bool attached) noexcept { rendererAttached_ = attached; }
    [[nodiscard]] static bool RendererAttached() noexcept { return rendererAttached_; }

    void Awake() override;
    void Update() override;

private:
    struct Pending {
        std::function<void()> done;
        Ref<Component> owner;
        bool owned = false;  // an owner was given: skip the call once it is gone
    };

    void Reset() noexcept;
    void StartFade(double target, float seconds) noexcept;
    void RunCallbacks();

    static inline Ref<ScreenFader> instance_;
    static inline bool rendererAttached_ = false;

    double opacity_ = 0.0;
    double target_ = 0.0;
    double rate_ = 0.0;  // opacity per second; infinity for an instant fade
    bool fading_ = false;
    Color color_ = Color::kBlack;
    std::vector<Pending> pending_;
    std::vector<Pending> running_;  // callbacks of the fade that just ended, while they run
};

}  // namespace hl
