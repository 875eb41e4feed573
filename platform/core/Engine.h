#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/Routine.h"

namespace hl {

// An engine service that takes part in the frame at fixed points (input, UI events, physics,
// animation, the preference flush, ...). The frame loop knows only this interface: each room installs
// its own system at start-up, so the core includes none of them. Systems live at least as long as
// the engine they are added to.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}                    // first of the frame: fed input becomes the frame's
    virtual void OnFrameStart() {}               // after input: pointer events for the UI
    virtual void OnFixedStep(float /*step*/) {}  // after the FixedUpdate callbacks of the step
    virtual void OnAnimate() {}                  // animation, inverse kinematics, animation events
    virtual void OnBeforeGui() {}                // just before the GUI pass
    virtual void OnEndOfFrame() {}               // after deferred destroys and scene loads
    virtual void OnFrameDone() {}                // last of the frame, after every OnEndOfFrame
    virtual void OnSceneUnloading() {}           // before the objects of the old scene go
    virtual void OnShutdown() {}                 // after shutdown has destroyed every object
};

// Builds a scene's objects; registered by build index.
using SceneBuilder = std::function<void()>;

// The scene, the frame loop and the schedulers. One engine runs at a time and is reachable as
// Engine::Current(); tests make a fresh one each.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current() noexcept;
    [[nodiscard]] static bool HasCurrent() noexcept { return current_ != nullptr; }

    // --- one frame ---------------------------------------------------------------------------
    // Order: input and UI pointer events; fixed steps (FixedUpdate, physics, triggers); Start of
    // newly enabled components; Update; due delayed calls; routine steps; animation; LateUpdate;
    // GUI pass; then deferred destroys, a requested scene load, the systems' end of frame and,
    // last, the preference flush (OnFrameDone).
    void Tick(float realDeltaTime);
    // Runs every enabled component's OnDrawGizmos; the developer overlay calls it between frames.
    void DrawGizmos();

    // --- objects -----------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame (or of the first frame `delay` seconds of game time later).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const noexcept { return objects_; }
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const noexcept;

    // While a scope lives, new objects wait with Awake and OnEnable until it closes, so a builder can
    // wire fields first. Scene loads and templates open one.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine), mark_(engine.pendingWake_.size()) { ++engine_.buildDepth_; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
        // Where this scope's objects begin in the wake list. A scope opened by an Awake while an outer
        // scope's objects are waking wakes only its own when it closes.
        std::size_t mark_;
    };

    // --- scenes ------------------------------------------------------------------------------
    void RegisterScene(int index, std::string name, SceneBuilder build);
    // Loads at the end of the frame; an index without a scene is logged and ignored.
    void LoadScene(int index);
    // Loads at once (start-up, tests).
    void LoadSceneNow(int index);
    [[nodiscard]] int ActiveSceneIndex() const noexcept { return activeScene_; }
    [[nodiscard]] int SceneCount() const noexcept { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] bool HasScene(int index) const noexcept;

    // --- services ----------------------------------------------------------------------------
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system) noexcept;
    [[nodiscard]] InvokeScheduler& Invokes() noexcept { return invokes_; }
    [[nodiscard]] RoutineScheduler& Routines() noexcept { return routines_; }

    // Destroys every object (OnDisable, OnDestroy), then tells the systems (the preference store
    // flushes).
    void Shutdown();

private:
    friend class GameObject;
    friend class Component;

    class CallbackList {
    public:
        void Add(Component& c, Callback which);
        void Remove(Component& c, Callback which) noexcept;
        void Run(Callback which);
        [[nodiscard]] std::size_t Size() const noexcept { return items_.size(); }

    private:
        void Compact(Callback which) noexcept;
        std::vector<Component*> items_;
        int walking_ = 0;
        bool holes_ = false;
    };

    // Component state changes driven by activation, enabling and destruction.
    void Enliven(Component& c);                 // wake if needed, then enable if it may
    void Deaden(Component& c, bool objectGone);  // disable; routines end when the object goes
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c) noexcept;
    void RunStarts();
    void RunDestroys();
    void FinishBuild(std::size_t from);
    void RunDestroyCallbacks(const std::vector<GameObject*>& order);
    void ReleaseComponent(Component& c) noexcept;
    void Unload();
    // Systems added during a pass join at the next one; removed ones are skipped at once.
    template <class F>
    void ForEachSystem(F&& f) {
        const std::size_t count = systems_.size();
        for (std::size_t i = 0; i < count && i < systems_.size(); ++i) {
            if (systems_[i] != nullptr) f(*systems_[i]);
        }
    }

    static inline Engine* current_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::array<CallbackList, kCallbackCount> lists_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> pendingWake_;
    // Handles to what an activation walk or a message is about to visit; callbacks may destroy or move
    // any of it. Nested walks stack their entries above the outer walk's.
    std::vector<Ref<Object>> walk_;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    // DestroyImmediate's lists, one pair per nesting depth (a destroy's callbacks may destroy more),
    // kept so that a destroy in a steady frame reuses them instead of allocating.
    struct DestroyScratch {
        std::vector<GameObject*> doomed;
        std::vector<Transform*> stack;
    };
    std::vector<std::unique_ptr<DestroyScratch>> destroyScratch_;
    std::size_t destroyDepth_ = 0;
    InvokeScheduler invokes_;
    RoutineScheduler routines_;
    std::vector<EngineSystem*> systems_;
    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    int requestedScene_ = -1;
    int buildDepth_ = 0;
    double fixedAccumulator_ = 0.0;
};

// --- facades the game code calls -----------------------------------------------------------------

inline void Destroy(GameObject* object, float delay = 0.0f) { Engine::Current().Destroy(object, delay); }
inline void Destroy(Component* component, float delay = 0.0f) { Engine::Current().Destroy(component, delay); }
inline void DestroyImmediate(GameObject* object) { Engine::Current().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

class SceneManager {
public:
    static void LoadScene(int index) { Engine::Current().LoadScene(index); }
    [[nodiscard]] static int ActiveSceneIndex() noexcept { return Engine::Current().ActiveSceneIndex(); }
    [[nodiscard]] static int SceneCount() noexcept { return Engine::Current().SceneCount(); }
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const noexcept {
    for (const auto& object : objects_) {
        if (!includeInactive && !object->ActiveInHierarchy()) continue;
        if (T* t = object->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) noexcept {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace hl
