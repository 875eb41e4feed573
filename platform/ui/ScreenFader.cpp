#include "platform/ui/ScreenFader.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace hl {

namespace {
constexpr std::size_t kInitialPendingCapacity = 8;
// Opacity this close to the end counts as there: float frame times do not sum to exact seconds.
constexpr double kArrivalTolerance = 1e-5;
}  // namespace

ScreenFader& ScreenFader::Install(Engine& engine) {
    if (ScreenFader* existing = Instance()) {
        existing->Reset();
        return *existing;
    }
    GameObject* object = engine.CreateObject("ScreenFader");
    engine.DontDestroyOnLoad(object);
    ScreenFader* fader = object->AddComponent<ScreenFader>();
    instance_ = fader;  // also set in Awake; here in case a build scope holds the wake back
    return *fader;
}

void ScreenFader::Awake() {
    instance_ = this;
    pending_.reserve(kInitialPendingCapacity);
    running_.reserve(kInitialPendingCapacity);
}

void ScreenFader::Reset() noexcept {
    opacity_ = target_ = rate_ = 0.0;
    fading_ = false;
    color_ = Color::kBlack;
    pending_.clear();
    running_.clear();
}

void ScreenFader::StartFade(double target, float seconds) noexcept {
    target_ = target;
    // NaN counts as no duration.
    rate_ = seconds > 0.0f ? 1.0 / static_cast<double>(seconds) : std::numeric_limits<double>::infinity();
    fading_ = true;
}

void ScreenFader::FadeOut(float seconds, std::function<void()> done, Component* owner) {
    if (done) pending_.push_back({std::move(done), Ref<Component>(owner), owner != nullptr});
    StartFade(1.0, seconds);
}

void ScreenFader::FadeIn(float seconds) {
    if (!pending_.empty()) {
        Debug::LogWarning("a fade-in interrupted a fade-out; " + std::to_string(pending_.size()) +
                          " fade-out callback(s) will not run");
        pending_.clear();
    }
    StartFade(0.0, seconds);
}

void ScreenFader::Update() {
    if (!fading_) return;
    if (std::isinf(rate_)) {
        opacity_ = target_;
    } else {
        const double step = rate_ * static_cast<double>(Time::UnscaledDeltaTime());
        if (std::abs(target_ - opacity_) <= step + kArrivalTolerance) {
            opacity_ = target_;
        } else {
            opacity_ += target_ > opacity_ ? step : -step;
        }
    }
    if (opacity_ != target_) return;
    fading_ = false;
    if (target_ == 1.0) RunCallbacks();
}

void ScreenFader::RunCallbacks() {
    // Callbacks may ask for new fades (and new callbacks); those wait for their own fade. By index,
    // with each call moved out first: a callback may even reinstall the fader.
    running_.swap(pending_);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].owned && !running_[i].owner) continue;
        std::function<void()> done = std::move(running_[i].done);
        if (done) done();
    }
    running_.clear();
}

}  // namespace hl
