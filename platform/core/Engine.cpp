#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {
constexpr int kMaxFixedStepsPerFrame = 16;
constexpr float kSmoothDeltaWeight = 0.2f;  // weight of the newest frame in the smoothed frame time
// Teardown callbacks that spawn objects make a scene unload sweep again; this many sweeps at most.
constexpr int kMaxUnloadSweeps = 8;

bool Has(std::uint8_t mask, Callback which) noexcept { return (mask & (1u << static_cast<unsigned>(which))) != 0; }

void Call(Component& c, Callback which) {
    switch (which) {
        case Callback::Update: c.Update(); break;
        case Callback::LateUpdate: c.LateUpdate(); break;
        case Callback::FixedUpdate: c.FixedUpdate(); break;
        case Callback::OnGUI: c.OnGUI(); break;
        case Callback::OnDrawGizmos: c.OnDrawGizmos(); break;
        case Callback::Count: break;
    }
}
}  // namespace

// --- callback lists --------------------------------------------------------------------------------

void Engine::CallbackList::Add(Component& c, Callback which) {
    auto& slot = c.listSlot_[static_cast<std::size_t>(which)];
    if (slot >= 0) return;
    slot = static_cast<std::int32_t>(items_.size());
    items_.push_back(&c);
}

void Engine::CallbackList::Remove(Component& c, Callback which) noexcept {
    auto& slot = c.listSlot_[static_cast<std::size_t>(which)];
    if (slot < 0) return;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    holes_ = true;
}

void Engine::CallbackList::Compact(Callback which) noexcept {
    assert(walking_ == 0 && "a callback list was compacted while it was being walked");
    std::size_t out = 0;
    for (Component* c : items_) {
        if (c == nullptr) continue;
        c->listSlot_[static_cast<std::size_t>(which)] = static_cast<std::int32_t>(out);
        items_[out++] = c;
    }
    items_.resize(out);
    holes_ = false;
}

void Engine::CallbackList::Run(Callback which) {
    if (holes_) Compact(which);
    // Components added during the walk wait for the next pass; removed ones leave a hole.
    const std::size_t count = items_.size();
    ++walking_;
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = items_[i]) Call(*c, which);
    }
    --walking_;
}

// --- engine ----------------------------------------------------------------------------------------

Engine::Engine() {
    if (current_ != nullptr) {
        std::fprintf(stderr, "fatal: a second engine was created while one is running\n");
        std::abort();
    }
    current_ = this;
    Time::s_ = Time::State{};
    Trace::SetClock(0, 0.0);
    Application::ClearQuit();
    objects_.reserve(256);
    startQueue_.reserve(256);
    pendingWake_.reserve(256);
    walk_.reserve(256);
    destroys_.reserve(64);
}

Engine::~Engine() {
    Shutdown();
    current_ = nullptr;
}

Engine& Engine::Current() noexcept {
    assert(current_ != nullptr && "no engine is running");
    return *current_;
}

void Engine::Shutdown() {
    // Newest roots first, the way a scene is torn down.
    while (!objects_.empty()) DestroyImmediate(&objects_.back()->GetTransform().Root().GetGameObject());
    routines_.StopEverything();
    invokes_.Clear();
    destroys_.clear();
    ForEachSystem([](EngineSystem& s) { s.OnShutdown(); });
}

void Engine::Tick(float realDeltaTime) {
    Time::State& t = Time::s_;
    const float raw = std::max(0.0f, realDeltaTime);
    t.frameCount += 1;
    t.unscaledDeltaTime = raw;
    t.unscaledTime += raw;
    t.deltaTime = std::min(raw, t.maximumDeltaTime) * t.timeScale;
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * kSmoothDeltaWeight;
    t.time += t.deltaTime;
    Trace::SetClock(t.frameCount, t.time);

    ForEachSystem([](EngineSystem& s) { s.OnInput(); });
    ForEachSystem([](EngineSystem& s) { s.OnFrameStart(); });

    fixedAccumulator_ += t.deltaTime;
    for (int step = 0; fixedAccumulator_ >= t.fixedDeltaTime && step < kMaxFixedStepsPerFrame; ++step) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.inFixedStep = true;
        lists_[static_cast<std::size_t>(Callback::FixedUpdate)].Run(Callback::FixedUpdate);
        ForEachSystem([fixedStep = t.fixedDeltaTime](EngineSystem& s) { s.OnFixedStep(fixedStep); });
        t.inFixedStep = false;
    }
    // A frame too long for the step budget drops the rest rather than spiralling.
    if (fixedAccumulator_ >= t.fixedDeltaTime) fixedAccumulator_ = 0.0;

    RunStarts();
    lists_[static_cast<std::size_t>(Callback::Update)].Run(Callback::Update);
    invokes_.RunDue(t.time);
    routines_.Step(t.frameCount, t.time, t.unscaledTime);
    ForEachSystem([](EngineSystem& s) { s.OnAnimate(); });
    lists_[static_cast<std::size_t>(Callback::LateUpdate)].Run(Callback::LateUpdate);
    ForEachSystem([](EngineSystem& s) { s.OnBeforeGui(); });
    lists_[static_cast<std::size_t>(Callback::OnGUI)].Run(Callback::OnGUI);

    RunDestroys();
    if (requestedScene_ >= 0) {
        const int index = requestedScene_;
        requestedScene_ = -1;
        LoadSceneNow(index);
    }
    ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
    std::erase(systems_, nullptr);
    ForEachSystem([](EngineSystem& s) { s.OnFrameDone(); });
}

void Engine::DrawGizmos() { lists_[static_cast<std::size_t>(Callback::OnDrawGizmos)].Run(Callback::OnDrawGizmos); }

void Engine::RunStarts() {
    // Starts may enable further components; those start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (c == nullptr || c->started_) continue;
        c->startQueued_ = false;
        if (!c->live_) continue;  // disabled before its first frame: queued again on enable
        c->started_ = true;
        c->Start();
        // Start may have destroyed the component at once; the queue's handle says so.
        if (startQueue_[i] && c->live_) AddToLists(*c);
    }
    startQueue_.clear();
}

void Engine::AddToLists(Component& c) {
    for (std::size_t i = 0; i < kCallbackCount; ++i) {
        if (Has(c.callbackMask_, static_cast<Callback>(i))) lists_[i].Add(c, static_cast<Callback>(i));
    }
}

void Engine::RemoveFromLists(Component& c) noexcept {
    for (std::size_t i = 0; i < kCallbackCount; ++i) lists_[i].Remove(c, static_cast<Callback>(i));
}

void Engine::Enliven(Component& c) {
    if (buildDepth_ > 0) {
        pendingWake_.emplace_back(&c);
        return;
    }
    GameObject& g = *c.gameObject_;
    if (!g.activeInHierarchy_ || g.destroyPending_ || c.dying_) return;
    // Awake and OnEnable may destroy the component, or its whole object, at once.
    const Ref<Component> alive(&c);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.waking_ = true;
        c.Awake();
        if (!alive) return;
        c.waking_ = false;
        if (!g.activeInHierarchy_) return;  // Awake may have switched its object off
    }
    if (c.waking_ || !c.enabled_ || c.live_ || !g.activeInHierarchy_ || g.destroyPending_ || c.dying_) return;
    c.live_ = true;
    c.OnEnable();
    if (!alive || !c.live_) return;
    if (c.started_) {
        AddToLists(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void Engine::Deaden(Component& c, bool objectGone) {
    if (objectGone) routines_.StopAll(c);
    if (!c.live_) return;
    c.live_ = false;
    RemoveFromLists(c);
    c.OnDisable();
}

void Engine::FinishBuild(std::size_t from) {
    // Wakes in creation order. An Awake that builds a template opens a scope of its own, which wakes
    // its objects (entries past ours) and takes them off the list before the Awake returns.
    for (std::size_t i = from; i < pendingWake_.size(); ++i) {
        if (Component* c = pendingWake_[i].Get()) Enliven(*c);
    }
    pendingWake_.erase(pendingWake_.begin() + static_cast<std::ptrdiff_t>(from), pendingWake_.end());
}

Engine::BuildScope::~BuildScope() {
    if (--engine_.buildDepth_ == 0) engine_.FinishBuild(mark_);
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    auto transform = std::make_unique<Transform>();
    raw->transform_ = transform.get();
    raw->Attach(std::move(transform), 0);
    if (parent != nullptr) raw->transform_->SetParent(parent, false);
    return raw;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (object == nullptr) return;
    destroys_.push_back({Ref<GameObject>(object), {}, Time::s_.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* component, float delay) {
    if (component == nullptr) return;
    destroys_.push_back({{}, Ref<Component>(component), Time::s_.time + std::max(0.0f, delay)});
}

void Engine::RunDestroys() {
    if (destroys_.empty()) return;
    const double now = Time::s_.time;
    // OnDestroy may ask for more destroys; they are handled in this pass when due.
    for (std::size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].due > now) continue;
        PendingDestroy entry = destroys_[i];
        destroys_[i].object.Reset();
        destroys_[i].component.Reset();
        if (GameObject* g = entry.object.Get()) DestroyImmediate(g);
        if (Component* c = entry.component.Get()) DestroyImmediate(c);
    }
    std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.object && !d.component; });
}

void Engine::ReleaseComponent(Component& c) noexcept {
    routines_.StopAll(c);
    invokes_.Cancel(c);
    RemoveFromLists(c);
}

void Engine::RunDestroyCallbacks(const std::vector<GameObject*>& order) {
    // The whole subtree is disabled first (parents before children), then every woken component
    // hears OnDestroy in the same order. Objects marked for destruction can be neither freed nor
    // stripped of components by the callbacks, so plain pointers stay good here.
    for (GameObject* g : order) {
        // Not skipped when already inactive: a deactivation walk that a callback cut short by this
        // destroy may have left components of the object live.
        g->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < g->components_.size(); ++i) Deaden(*g->components_[i], true);
    }
    for (GameObject* g : order) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            ReleaseComponent(c);
            if (c.awoken_) {
                c.awoken_ = false;
                c.OnDestroy();
            }
            ReleaseComponent(c);  // OnDestroy may have scheduled calls on itself
        }
    }
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->destroyPending_) return;
    // Pre-order, parents before children. Objects already marked belong to an outer destroy that is
    // still running their callbacks (one of them destroyed an ancestor); that destroy frees them.
    if (destroyDepth_ == destroyScratch_.size()) destroyScratch_.push_back(std::make_unique<DestroyScratch>());
    DestroyScratch& scratch = *destroyScratch_[destroyDepth_++];
    struct Depth {
        std::size_t& depth;
        ~Depth() { --depth; }
    } const depth{destroyDepth_};
    std::vector<GameObject*>& doomed = scratch.doomed;
    std::vector<Transform*>& stack = scratch.stack;
    doomed.clear();
    stack.assign(1, object->transform_);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& g = t->GetGameObject();
        if (g.destroyPending_) continue;
        g.destroyPending_ = true;
        doomed.push_back(&g);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    RunDestroyCallbacks(doomed);

    // Objects put under the dying ones while the callbacks ran go with them.
    for (bool found = true; found;) {
        found = false;
        for (GameObject* g : doomed) {
            const auto& children = g->transform_->children_;
            const auto it = std::find_if(children.begin(), children.end(),
                                         [](const Transform* child) { return !child->GetGameObject().destroyPending_; });
            if (it == children.end()) continue;
            DestroyImmediate(&(*it)->GetGameObject());
            found = true;
            break;
        }
    }

    // Unlink from whatever is not freed with them: the callbacks may have moved dying objects under
    // living parents, and an outer destroy's objects may hang below. Then drop every call and routine
    // that a callback scheduled on a dying component, and free the objects.
    std::sort(doomed.begin(), doomed.end());
    const auto isDoomed = [&doomed](const GameObject* g) { return std::binary_search(doomed.begin(), doomed.end(), g); };
    for (GameObject* g : doomed) {
        Transform& t = *g->transform_;
        if (t.parent_ != nullptr && !isDoomed(&t.parent_->GetGameObject())) {
            std::erase(t.parent_->children_, &t);
            t.parent_ = nullptr;
        }
        for (Transform* child : t.children_) {
            if (!isDoomed(&child->GetGameObject())) child->parent_ = nullptr;
        }
        for (std::size_t i = 0; i < g->components_.size(); ++i) ReleaseComponent(*g->components_[i]);
    }
    std::erase_if(objects_, [&isDoomed](const std::unique_ptr<GameObject>& g) { return isDoomed(g.get()); });
}

void Engine::DestroyImmediate(Component* component) {
    if (component == nullptr || component->dying_) return;
    GameObject& g = *component->gameObject_;
    if (component == g.transform_) {
        Debug::LogError("a transform cannot be destroyed on its own; destroy object \"" + g.name + "\" instead");
        return;
    }
    if (g.destroyPending_) return;  // it goes with its object, whose destruction is under way
    component->dying_ = true;
    // OnDisable and OnDestroy may destroy the whole object at once; then this component has heard
    // its OnDestroy from there and is gone.
    const Ref<Component> alive(component);
    Deaden(*component, true);
    if (!alive) return;
    ReleaseComponent(*component);
    if (component->awoken_) {
        component->awoken_ = false;
        component->OnDestroy();
        if (!alive) return;
    }
    ReleaseComponent(*component);
    std::erase_if(g.components_, [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    object->GetTransform().Root().GetGameObject().dontDestroyOnLoad_ = true;
}

// --- scenes ----------------------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder build) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= scenes_.size()) scenes_.resize(static_cast<std::size_t>(index) + 1);
    scenes_[static_cast<std::size_t>(index)] = {std::move(name), std::move(build)};
}

bool Engine::HasScene(int index) const noexcept {
    return index >= 0 && static_cast<std::size_t>(index) < scenes_.size() && scenes_[static_cast<std::size_t>(index)].build;
}

void Engine::LoadScene(int index) {
    if (!HasScene(index)) {
        Debug::LogError("there is no scene with build index " + std::to_string(index));
        return;
    }
    requestedScene_ = index;
}

void Engine::Unload() {
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
    // Roots in creation order; survivors (and their children) stay. Objects that teardown callbacks
    // create belong to the old scene as well, so the sweep repeats until none are left.
    std::vector<Ref<GameObject>> roots;
    for (int sweep = 0; sweep < kMaxUnloadSweeps; ++sweep) {
        roots.clear();
        for (const auto& g : objects_) {
            if (g->transform_->parent_ == nullptr && !g->dontDestroyOnLoad_) roots.emplace_back(g.get());
        }
        if (roots.empty()) return;
        for (auto& root : roots) DestroyImmediate(root.Get());
    }
    Debug::LogWarning("objects created while the old scene was torn down keep creating more; some are left over");
}

void Engine::LoadSceneNow(int index) {
    if (!HasScene(index)) {
        Debug::LogError("there is no scene with build index " + std::to_string(index));
        return;
    }
    Unload();
    activeScene_ = index;
    Time::s_.levelLoadTime = Time::s_.time;
    Trace::Event("scene").Int("index", index);
    BuildScope scope(*this);
    scenes_[static_cast<std::size_t>(index)].build();
}

void Engine::AddSystem(EngineSystem* system) {
    if (system != nullptr && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) noexcept {
    // Emptied in place so a pass that is walking the list keeps its place; compacted after the frame.
    std::replace(systems_.begin(), systems_.end(), system, static_cast<EngineSystem*>(nullptr));
}

}  // namespace hl
