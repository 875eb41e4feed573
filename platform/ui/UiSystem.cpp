/*
 * Flattens the live root canvases into a list in drawing order, then reads that list backwards to
 * find what lies on top at a point or under a name. A press climbs from the hit object to a
 * handler, and the handler's object is remembered per pointer until the release, which goes to it
 * and may become a click. Hit tests and name look-ups refill the same scratch list, so elements
 * found by one do not outlast the next.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiRect.h"

namespace hl {

namespace {

constexpr std::size_t kInitialElementCapacity = 256;
constexpr std::size_t kInitialPressCapacity = 16;

bool IsHandler(Component& c) noexcept {
    return dynamic_cast<IPointerDownHandler*>(&c) != nullptr || dynamic_cast<IPointerUpHandler*>(&c) != nullptr ||
           dynamic_cast<IPointerClickHandler*>(&c) != nullptr;
}

bool HasHandler(const GameObject& object) noexcept {
    for (const auto& c : object.Components()) {
        if (c->IsActiveAndEnabled() && IsHandler(*c)) return true;
    }
    return false;
}

// Wider than HasHandler: a plain Graphic with raycastTarget also stops the pointer, which is how a
// backdrop shields what is drawn behind it.
bool CatchesPointer(const GameObject& object) noexcept {
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g != nullptr && g->raycastTarget) return true;
        if (IsHandler(*c)) return true;
    }
    return false;
}

// The object that handles a press on `hit`: itself or the nearest ancestor up to its canvas.
GameObject* HandlerOf(GameObject* hit, const Canvas* canvas) noexcept {
    if (hit == nullptr) return nullptr;
    const Transform* stop = canvas != nullptr ? &canvas->GetTransform() : nullptr;
    for (const Transform* t = &hit->GetTransform(); t != nullptr; t = t->Parent()) {
        if (HasHandler(t->GetGameObject())) return &t->GetGameObject();
        // Tested after the handler check, so the canvas object itself can still take the press.
        // With no canvas, stop is null and the climb runs to the top of the tree.
        if (t == stop) break;
    }
    return nullptr;
}

// Calls `call` on every enabled component of `object` implementing I. A handler may deactivate or
// destroy the object; the walk stops when it is gone.
template <class I, class F>
void SendTo(GameObject& object, F&& call) {
    const Ref<GameObject> alive(&object);
    // Walks by index and reads the size again each time, because a handler may add or remove
    // components and an iterator would not survive that.
    for (std::size_t i = 0; alive && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(c)) call(*handler);
    }
}

}  // namespace

UiSystem::UiSystem() {
    presses_.reserve(kInitialPressCapacity);
    elements_.reserve(kInitialElementCapacity);
    roots_.reserve(kInitialPressCapacity);
}

UiSystem& UiSystem::Instance() noexcept {
    static UiSystem instance;
    return instance;
}

void UiSystem::Install(Engine& engine) {
    UiSystem& ui = Instance();
    // The instance is static and outlives an engine, so presses left from an earlier one are
    // dropped here.
    ui.presses_.clear();
    engine.AddSystem(&ui);
    Input::SetNamedPointLocator([](std::string_view name) { return Instance().Locate(name); });
    Gui::BeginPass();
}

void UiSystem::Uninstall(Engine& engine) noexcept {
    UiSystem& ui = Instance();
    engine.RemoveSystem(&ui);
    ui.presses_.clear();
    Input::SetNamedPointLocator(nullptr);
}

// --- elements --------------------------------------------------------------------------------------

void UiSystem::CollectElements(std::vector<UiElement>& out) {
    out.clear();
    roots_.clear();
    for (Canvas* c : Canvas::Live()) {
        if (c->IsRoot() && !c->GetGameObject().IsDestroyPending()) roots_.push_back(c);
    }
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        // std::sort does not keep the order of equals, so the id decides between canvases with the
        // same sortOrder and the topmost one stays the same from call to call.
        return a->InstanceId() < b->InstanceId();
    });
    for (Canvas* c : roots_) Visit(c->GetTransform(), detail::RootFrame(c->ScaleFactor()), c, out);
}

// Adds the object before its children, so children come later in the list and count as drawn over
// it. Skipping a child drops everything below it too. The canvas is passed on unchanged, so
// objects under a nested canvas still belong to the root one.
void UiSystem::Visit(const Transform& transform, const detail::UiFrame& frame, Canvas* canvas,
                     std::vector<UiElement>& out) {
    // A canvas scale of 2 with a local scale of 0.5 gives 1 pixel per unit.
    out.push_back({&transform.GetGameObject(), canvas, frame.ToScreen(), frame.scale * frame.unit});
    for (const Transform* child : transform.Children()) {
        const GameObject& g = child->GetGameObject();
        if (!g.ActiveSelf() || g.IsDestroyPending()) continue;
        if (const Canvas* nested = g.GetComponent<Canvas>(); nested != nullptr && !nested->IsEnabled()) continue;
        const Vec3 scale = child->LocalScale();
        Visit(*child, detail::ChildFrame(frame, g.GetComponent<UiRect>(), Vec2(scale.x, scale.y)), canvas, out);
    }
}

UiSystem::Hit UiSystem::HitTest(Vec2 screenPoint) {
    CollectElements(elements_);
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->screenRect.Contains(screenPoint) && CatchesPointer(*it->object)) return {it->object, it->canvas};
    }
    return {};
}

GameObject* UiSystem::Raycast(Vec2 screenPoint) { return HitTest(screenPoint).object; }

GameObject* UiSystem::PressTarget(Vec2 screenPoint) {
    const Hit hit = HitTest(screenPoint);
    return HandlerOf(hit.object, hit.canvas);
}

std::optional<Vec2> UiSystem::Locate(std::string_view name) {
    CollectElements(elements_);
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        // Matches by name alone, whether or not the element catches the pointer, so a click at the
        // returned centre may land on something drawn over it.
        if (it->object->name == name) return it->screenRect.Center();
    }
    return std::nullopt;
}

// --- pointer events --------------------------------------------------------------------------------

void UiSystem::OnFrameStart() {
    for (const PointerEvent& e : Input::PointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down: PointerDown(e.pointerId, e.position); break;
            case PointerEvent::Kind::Up: PointerUp(e.pointerId, e.position); break;
            case PointerEvent::Kind::Move: break;
        }
    }
}

void UiSystem::PointerDown(int pointerId, Vec2 position) {
    // A second press of a pointer that is already down (a lost release) ends the first one.
    if (std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; })) {
        // This is a full release at the new position, so it can also produce a click if that point
        // is still on the first target.
        PointerUp(pointerId, position);
    }
    const Hit hit = HitTest(position);
    GameObject* target = HandlerOf(hit.object, hit.canvas);
    // Nothing is stored for such a press, so its release finds no entry and is ignored.
    if (target == nullptr) return;
    // Stored before the handlers run, so PressCount already includes this press inside
    // OnPointerDown.
    presses_.push_back({pointerId, Ref<GameObject>(target), position});
    const PointerEventData data{pointerId, position, position};
    SendTo<IPointerDownHandler>(*target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::PointerUp(int pointerId, Vec2 position) {
    const auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return;
    // Copied and erased before any handler runs: a handler that leads to a change in presses_
    // would leave the iterator dangling.
    const Press press = *it;
    presses_.erase(it);
    GameObject* target = press.target.Get();
    // A target destroyed or deactivated while held hears neither the release nor a click.
    if (target == nullptr || !target->ActiveInHierarchy()) return;

    // Taken before the up handlers, which may move or hide objects and so change what lies under
    // the point.
    const Hit hit = HitTest(position);
    const bool releasedOnTarget = HandlerOf(hit.object, hit.canvas) == target;
    const PointerEventData data{pointerId, position, press.pressPosition};
    SendTo<IPointerUpHandler>(*target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The reference is asked first, because an up handler may have destroyed the object and left
    // the raw pointer dangling.
    if (!releasedOnTarget || !press.target || !target->ActiveInHierarchy()) return;
    SendTo<IPointerClickHandler>(*target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void UiSystem::OnBeforeGui() { Gui::BeginPass(); }

}  // namespace hl
