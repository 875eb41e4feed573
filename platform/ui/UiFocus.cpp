#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace hl {

namespace {

constexpr std::size_t kInitialCapacity = 64;
// Moving with an arrow, a button off to the side counts this much worse than one straight ahead,
// and one more than 60 degrees off the arrow's way is not that way at all.
constexpr float kSidewaysWeight = 2.0f;
constexpr float kMostSideways = 1.732f;  // tan 60 degrees

// Reading order: the higher first (screen y grows upwards), then the one further left; centres
// within a few pixels of the same height count as one row.
bool ReadsBefore(const Rect& a, const Rect& b) noexcept {
    const Vec2 ca = a.Center(), cb = b.Center();
    if (std::fabs(ca.y - cb.y) > 4.0f) return ca.y > cb.y;
    return ca.x < cb.x;
}

}  // namespace

UiFocus& UiFocus::Instance() noexcept {
    static UiFocus instance;
    return instance;
}

void UiFocus::Install(Engine& engine) {
    UiFocus& focus = Instance();
    focus.focused_ = nullptr;
    focus.visible_ = false;
    focus.horizontalLeftUntil_ = 0;
    focus.candidates_.reserve(kInitialCapacity);
    focus.elements_.reserve(kInitialCapacity * 4);
    engine.AddSystem(&focus);
}

void UiFocus::Uninstall(Engine& engine) noexcept {
    UiFocus& focus = Instance();
    engine.RemoveSystem(&focus);
    focus.focused_ = nullptr;
    focus.visible_ = false;
}

GameObject* UiFocus::Shown() const noexcept { return visible_ ? focused_.Get() : nullptr; }

void UiFocus::LeaveHorizontalArrows() noexcept { horizontalLeftUntil_ = Time::FrameCount() + 1; }

void UiFocus::Collect() {
    candidates_.clear();
    UiSystem& ui = UiSystem::Instance();
    ui.CollectElements(elements_);
    for (const UiElement& element : elements_) {
        auto* button = element.object->GetComponent<Button>();
        if (button == nullptr || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        if (element.screenRect.width <= 0.0f || element.screenRect.height <= 0.0f) continue;
        candidates_.push_back({button, element.screenRect});
    }
    // Reachable: a press at the centre would go to the button itself. (Hit tests collect the
    // elements again, so the rectangles are taken first.)
    std::erase_if(candidates_, [&ui](const Candidate& c) {
        return ui.PressTarget(c.rect.Center()) != &c.button->GetGameObject();
    });
}

const UiFocus::Candidate* UiFocus::Current() const noexcept {
    const GameObject* focused = focused_.Get();
    if (focused == nullptr) return nullptr;
    for (const Candidate& c : candidates_) {
        if (&c.button->GetGameObject() == focused) return &c;
    }
    return nullptr;
}

GameObject* UiFocus::MainButton() const noexcept {
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates_) {
        const float area = c.rect.width * c.rect.height;
        if (best == nullptr) {
            best = &c;
            continue;
        }
        const float bestArea = best->rect.width * best->rect.height;
        if (area > bestArea * 1.01f || (area > bestArea * 0.99f && ReadsBefore(c.rect, best->rect))) best = &c;
    }
    return best != nullptr ? &best->button->GetGameObject() : nullptr;
}

GameObject* UiFocus::Towards(Vec2 direction) const noexcept {
    const Candidate* from = Current();
    if (from == nullptr) return MainButton();
    const Vec2 origin = from->rect.Center();
    const Candidate* best = nullptr;
    float bestScore = 0.0f;
    for (const Candidate& c : candidates_) {
        if (&c == from) continue;
        const Vec2 d = c.rect.Center() - origin;
        const float ahead = d.x * direction.x + d.y * direction.y;
        if (ahead <= 1.0f) continue;
        const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
        if (sideways > ahead * kMostSideways) continue;
        const float score = ahead + kSidewaysWeight * sideways;
        if (best == nullptr || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best != nullptr ? &best->button->GetGameObject() : &from->button->GetGameObject();
}

GameObject* UiFocus::InReadingOrder(int step) const {
    if (candidates_.empty()) return nullptr;
    std::vector<const Candidate*> order;
    order.reserve(candidates_.size());
    for (const Candidate& c : candidates_) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) { return ReadsBefore(a->rect, b->rect); });
    const Candidate* from = Current();
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) return MainButton();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t next = ((at - order.begin()) + step % n + n) % n;
    return &order[static_cast<std::size_t>(next)]->button->GetGameObject();
}

void UiFocus::Show(GameObject* object) {
    const bool moved = object != focused_.Get() || !visible_;
    focused_ = object;
    visible_ = object != nullptr;
    if (moved && object != nullptr) Trace::Event("focus").Str("obj", object->name);
}

void UiFocus::OnFrameStart() {
    // A pointer press: the player uses a pointer, not keys.
    for (const PointerEvent& e : Input::PointerEvents()) {
        if (e.kind == PointerEvent::Kind::Down) visible_ = false;
    }
    const bool horizontal = Time::FrameCount() > horizontalLeftUntil_;
    const bool shift = Input::GetKey(Key::LShift) || Input::GetKey(Key::RShift);
    Vec2 direction(0.0f);
    if (Input::GetKeyDown(Key::Up)) direction = Vec2(0.0f, 1.0f);
    if (Input::GetKeyDown(Key::Down)) direction = Vec2(0.0f, -1.0f);
    if (horizontal && Input::GetKeyDown(Key::Left)) direction = Vec2(-1.0f, 0.0f);
    if (horizontal && Input::GetKeyDown(Key::Right)) direction = Vec2(1.0f, 0.0f);
    const bool tab = Input::GetKeyDown(Key::Tab);
    const bool enter = Input::GetKeyDown(Key::Return);
    const bool navigating = direction != Vec2(0.0f) || tab || enter;
    if (!visible_ && !navigating) return;

    Collect();
    if (!visible_) {
        // The first key only shows where the focus is.
        Show(Current() != nullptr ? focused_.Get() : MainButton());
        return;
    }
    if (Current() == nullptr) {
        // The focused button went away with its screen.
        Show(MainButton());
        if (!navigating) return;
        if (enter) return;  // show the new screen's focus before pressing anything on it
    }
    if (tab) {
        Show(InReadingOrder(shift ? -1 : 1));
    } else if (direction != Vec2(0.0f)) {
        Show(Towards(direction));
    } else if (enter) {
        if (const Candidate* c = Current()) c->button->Press();
    }
}

}  // namespace hl
