// Callbacks that change the scene under the engine's feet: destroying, deactivating, reparenting and
// building from inside Awake, OnEnable, Start, Update, OnDisable, OnDestroy, delayed calls and
// routines. A contract-checking component fails the test on any callback out of order; the address
// sanitizer build catches the engine touching what a callback freed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

using Log = std::vector<std::string>;
constexpr float kDt = 1.0f / 60.0f;

// What a callback does after noting itself. Hooks live outside the components, so a hook may destroy
// the component that runs it.
struct Hooks {
    // An empty hook is skipped, leaving just the log entry. Components hold a pointer to the
    // struct and look at a field when its callback runs, so a test can set, replace or clear a
    // hook after the component has been made.
    std::function<void()> awake, onEnable, start, update, onDisable, onDestroy, invoked, routineStep;
};

// Notes every callback and checks the lifecycle contract as it goes: wake once and before anything
// else, enable and disable alternate, start once while enabled, updates only while enabled and
// started, destroy once after disabling, nothing after destroy, no OnEnable inside Awake.
class Hooked : public Component {
public:
    // Log and hooks are borrowed, and both must outlive the component, including the callbacks
    // that arrive during engine shutdown.
    Hooked(Log* log, std::string label, Hooks* hooks) : log_(log), label_(std::move(label)), hooks_(hooks) {}

    // Follows the OnEnable and OnDisable calls received, not the engine's own flags, so
    // ExpectSettled can compare the two.
    [[nodiscard]] bool Live() const noexcept { return live_; }
    [[nodiscard]] const std::string& Label() const noexcept { return label_; }

    void Awake() override {
        Expect(!awoken_ && !destroyed_, "Awake");
        awoken_ = true;
        inAwake_ = true;
        // Taken before the hook runs, because afterwards `this` may no longer be there to ask. The
        // handle empties when the component is destroyed, and the write to inAwake_ is then
        // skipped.
        const Ref<Component> self(this);
        Run("Awake", hooks_->awake);
        if (self) inAwake_ = false;  // the hook may have destroyed this component
    }
    void OnEnable() override {
        Expect(awoken_ && !live_ && !destroyed_ && !inAwake_, "OnEnable");
        // Set before the hook: one that deactivates its object brings OnDisable inside this very
        // call, and the check there requires live_ to be true already.
        live_ = true;
        Run("OnEnable", hooks_->onEnable);
    }
    void Start() override {
        Expect(awoken_ && live_ && !started_ && !destroyed_, "Start");
        // Set before the hook, so that a second Start arriving while the first is still running is
        // reported as well.
        started_ = true;
        Run("Start", hooks_->start);
    }
    void Update() override {
        // live_ says which callbacks have arrived, IsActiveAndEnabled() what the engine believes.
        // Requiring both catches an update sent to a component whose OnDisable is still to come.
        Expect(started_ && live_ && IsActiveAndEnabled() && !destroyed_, "Update");
        Run("Update", hooks_->update);
    }
    void LateUpdate() override { Expect(started_ && live_ && IsActiveAndEnabled() && !destroyed_, "LateUpdate"); }
    void OnDisable() override {
        Expect(live_ && !destroyed_, "OnDisable");
        // Cleared before the hook, since a hook that switches the object back on leads to OnEnable
        // inside this call, and that check requires live_ to be false.
        live_ = false;
        Run("OnDisable", hooks_->onDisable);
    }
    void OnDestroy() override {
        // A live component must have had its OnDisable first. One that never woke must not get
        // here at all.
        Expect(awoken_ && !live_ && !destroyed_, "OnDestroy");
        destroyed_ = true;
        Run("OnDestroy", hooks_->onDestroy);
    }
    void Invoked() { Run("Invoked", hooks_->invoked); }
    Routine Steps() {
        Hooks* hooks = hooks_;  // read once: the routine's own frame outlives a destroyed owner's step
        Log* log = log_;
        // A copy, not a reference: label_ goes away with the component, while this frame may still
        // be in the middle of a step.
        const std::string label = label_;
        for (;;) {
            // Logged before the hook, so a hook that counts "Step" entries includes the step it
            // runs in. The loop has no end of its own; a routine that stops has been stopped by
            // the engine.
            log->push_back(label + ".Step");
            if (hooks->routineStep) hooks->routineStep();
            co_await NextFrame{};
        }
    }

    const Operation* FindOperation(std::string_view name) const noexcept override {
        // The name the tests pass to Invoke, InvokeRepeating and SendMessage; Op binds it to the
        // method.
        static constexpr Operation kOps[] = {Op<&Hooked::Invoked>("Invoked")};
        return FindOperationIn(kOps, name);
    }

private:
    void Expect(bool ok, const char* what) {
        // ADD_FAILURE does not leave the function, so the case carries on and later breaches are
        // reported too.
        if (!ok) ADD_FAILURE() << label_ << "." << what << " out of order";
    }
    // Nothing of `this` may be read after the hook: it may have destroyed the component.
    void Run(const char* what, const std::function<void()>& hook) {
        // The entry goes in before the hook, so callbacks that the hook sets off appear after
        // their cause in the log. The expected lists in the tests below depend on this order.
        log_->push_back(label_ + "." + what);
        if (hook) hook();
    }

    Log* log_;
    std::string label_;
    Hooks* hooks_;
    bool awoken_ = false, inAwake_ = false, live_ = false, started_ = false, destroyed_ = false;
};

int Count(const Log& log, const std::string& entry) { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

// Every object is active in the hierarchy exactly when it and its parent are, and every component
// that is still there is live exactly when it is enabled on an active object.
void ExpectSettled(const Engine& engine) {
    // Meant for the time between ticks, when no callback is half done. Each object is compared
    // with its parent's hierarchy flag rather than with the whole chain above; as every object is
    // visited, a wrong flag at any depth shows up at the link where it starts.
    for (const auto& object : engine.Objects()) {
        const Transform* parent = object->GetTransform().Parent();
        EXPECT_EQ(object->ActiveInHierarchy(), object->ActiveSelf() && (parent == nullptr || parent->GetGameObject().ActiveInHierarchy()))
            << object->name;
        for (const auto& c : object->Components()) {
            // Components of other types are passed over, as they have no record of their
            // callbacks.
            if (auto* h = dynamic_cast<Hooked*>(c.get())) {
                EXPECT_EQ(h->Live(), h->IsActiveAndEnabled()) << h->Label() << " on " << object->name;
            }
        }
    }
}

// After the engine's shutdown every component that woke has been destroyed and every OnEnable has
// had its OnDisable.
void ExpectClosedAfterShutdown(const Log& log, std::initializer_list<const char*> labels) {
    // Works from the log alone, because the components are gone by now. A label that never woke
    // passes with 0 on both sides. Call it only after Shutdown(), since a component that is still
    // live has one OnEnable more than OnDisable.
    for (const char* label : labels) {
        const std::string l = label;
        EXPECT_EQ(Count(log, l + ".OnEnable"), Count(log, l + ".OnDisable")) << l << " after shutdown";
        EXPECT_EQ(Count(log, l + ".OnDestroy"), Count(log, l + ".Awake")) << l << " after shutdown";
    }
}

// --- destroying from inside callbacks ------------------------------------------------------------

enum class When {
    // The first four come about through building and the first tick. The others need a push from
    // RunDestroyCase after that tick. OnDisable and OnDestroy appear once for each way of reaching
    // them, since switching off one component and taking down its whole object may go through
    // different engine code.
    Awake,
    OnEnable,
    Start,
    Update,
    OnDisable,
    OnDisableByDeactivation,
    OnDisableByObjectDestroy,
    OnDestroy,
    OnDestroyByObjectDestroy,
    Invoke,
    Routine
};
// Objects take their components and children along, whereas the three component targets must leave
// the object standing. The two siblings lie on either side of the actor, so the engine loses an
// entry before or after the one it is visiting.
enum class Whom { SelfObject, SelfComponent, Parent, Child, LaterSibling, EarlierSibling };

const char* Name(When w) {
    switch (w) {
        case When::Awake: return "Awake";
        case When::OnEnable: return "OnEnable";
        case When::Start: return "Start";
        case When::Update: return "Update";
        case When::OnDisable: return "OnDisable";
        case When::OnDisableByDeactivation: return "OnDisable (object deactivated)";
        case When::OnDisableByObjectDestroy: return "OnDisable (object destroyed)";
        case When::OnDestroy: return "OnDestroy";
        case When::OnDestroyByObjectDestroy: return "OnDestroy (object destroyed)";
        case When::Invoke: return "delayed call";
        case When::Routine: return "routine";
    }
    return "?";
}
const char* Name(Whom w) {
    switch (w) {
        case Whom::SelfObject: return "its own object";
        case Whom::SelfComponent: return "itself";
        case Whom::Parent: return "its parent";
        case Whom::Child: return "its child";
        case Whom::LaterSibling: return "a later sibling component";
        case Whom::EarlierSibling: return "an earlier sibling component";
    }
    return "?";
}

// parent "p" > object "obj" with components "early", "actor", "late" > child "kid". The actor's
// callback destroys the target, once.
void RunDestroyCase(When when, Whom whom, bool immediate) {
    // All combinations run inside one test, so a failure needs the trace to say which one it was,
    // for example "OnDisable (object deactivated) destroys its child deferred".
    SCOPED_TRACE(std::string(Name(when)) + " destroys " + Name(whom) + (immediate ? " at once" : " deferred"));
    Log log;
    // A std::map never moves its entries, so the addresses given to the components stay good while
    // further labels are added. Log and hooks are declared before the engine so that they are
    // destroyed after it.
    std::map<std::string, Hooks> hooks;
    test::TestEngine engine;

    GameObject* parent = GameObject::Create("p");
    GameObject* obj = GameObject::Create("obj", &parent->GetTransform());
    GameObject* kid = GameObject::Create("kid", &obj->GetTransform());
    // Once a hook has fired, any of the raw pointers may dangle. From then on, existence is judged
    // by these handles only.
    Ref<GameObject> parentHandle(parent), objHandle(obj), kidHandle(kid);
    Ref<Component> earlyHandle, actorHandle, lateHandle;
    {
        // Holds back Awake until the hooks are in place. Otherwise the actor would wake inside
        // AddComponent, with its Awake and OnEnable hooks still empty.
        Engine::BuildScope scope(engine);
        parent->AddComponent<Hooked>(&log, "p", &hooks["p"]);
        Hooked* early = obj->AddComponent<Hooked>(&log, "early", &hooks["early"]);
        Hooked* actor = obj->AddComponent<Hooked>(&log, "actor", &hooks["actor"]);
        Hooked* late = obj->AddComponent<Hooked>(&log, "late", &hooks["late"]);
        earlyHandle = early;
        actorHandle = actor;
        lateHandle = late;
        kid->AddComponent<Hooked>(&log, "kid", &hooks["kid"]);

        // Each Whom fills exactly one of the two, and the hook below acts on whichever is not
        // empty.
        Ref<GameObject> target;
        Ref<Component> targetComponent;
        switch (whom) {
            case Whom::SelfObject: target = obj; break;
            case Whom::SelfComponent: targetComponent = actor; break;
            case Whom::Parent: target = parent; break;
            case Whom::Child: target = kid; break;
            case Whom::LaterSibling: targetComponent = late; break;
            case Whom::EarlierSibling: targetComponent = early; break;
        }
        // Copying a std::function copies its captures, and the routine case wraps `hit` in another
        // lambda. A shared flag keeps "once" true across all the copies.
        auto fired = std::make_shared<bool>(false);
        std::function<void()> hit = [&engine, target, targetComponent, immediate, fired] {
            // The flag goes up before anything is destroyed, so a call that comes back into the
            // hook during the destruction returns here. It also stops an Update hook from asking
            // again each frame.
            if (*fired) return;
            *fired = true;
            if (immediate) {
                // The handle is tested when the hook runs, not when it is set: the target may have
                // gone in the meantime.
                if (target) engine.DestroyImmediate(target.Get());
                if (targetComponent) engine.DestroyImmediate(targetComponent.Get());
            } else {
                if (target) engine.Destroy(target.Get());
                if (targetComponent) engine.Destroy(targetComponent.Get());
            }
        };
        Hooks& h = hooks["actor"];
        switch (when) {
            case When::Awake: h.awake = hit; break;
            case When::OnEnable: h.onEnable = hit; break;
            case When::Start: h.start = hit; break;
            case When::Update: h.update = hit; break;
            // Cases that share a hook differ only in how the callback is brought about, which the
            // second switch decides after the first tick.
            case When::OnDisable:
            case When::OnDisableByDeactivation:
            case When::OnDisableByObjectDestroy: h.onDisable = hit; break;
            case When::OnDestroy:
            case When::OnDestroyByObjectDestroy: h.onDestroy = hit; break;
            case When::Invoke: h.invoked = hit; break;
            case When::Routine:
                h.routineStep = [&log, hit] {
                    // On the second step the routine has already been suspended once and resumed
                    // by the engine, so the destruction happens inside a resume, not perhaps
                    // inside StartCoroutine.
                    if (Count(log, "actor.Step") == 2) hit();
                };
                break;
        }
    }  // the scope wakes everything here, and the Awake case fires

    // Starts and first updates run here. By the end of this tick the Awake, OnEnable, Start and
    // Update cases have fired, and their deferred destruction has been carried out as well.
    engine.Tick(kDt);
    // Empty if one of those cases removed the actor, and then there is nothing left to push. The
    // cast is sound because the handle was filled from a Hooked.
    if (Hooked* a = static_cast<Hooked*>(actorHandle.Get())) {
        switch (when) {
            case When::OnDisable: a->SetEnabled(false); break;
            case When::OnDisableByDeactivation: a->GetGameObject().SetActive(false); break;
            // The component is destroyed at once here, while the object cases below go through the
            // deferred path, so both ways into OnDestroy are covered.
            case When::OnDestroy: engine.DestroyImmediate(a); break;
            case When::OnDisableByObjectDestroy:
            case When::OnDestroyByObjectDestroy: engine.Destroy(&a->GetGameObject()); break;
            case When::Invoke: a->Invoke("Invoked", 0.0f); break;
            case When::Routine: a->StartCoroutine(a->Steps()); break;
            default: break;
        }
    }
    // Leaves room for the delayed call, or for the routine's second step, and then for the end of
    // the frame in which a deferred destruction takes effect.
    for (int i = 0; i < 4; ++i) engine.Tick(kDt);

    // In these two cases the push itself destroys the actor's object, so it must be gone whatever
    // the hook aimed at.
    const bool objectGoes = when == When::OnDisableByObjectDestroy || when == When::OnDestroyByObjectDestroy;
    if (objectGoes) {
        EXPECT_FALSE(objHandle);
    }
    switch (whom) {
        case Whom::SelfObject: EXPECT_FALSE(objHandle); EXPECT_FALSE(kidHandle); break;
        // Destroying a component must not take its object along. With When::Update the object has
        // to survive; with When::OnDestroyByObjectDestroy it is gone because of the push, not the
        // hook.
        case Whom::SelfComponent: EXPECT_FALSE(actorHandle); EXPECT_EQ(bool(objHandle), !objectGoes); break;
        case Whom::Parent: EXPECT_FALSE(parentHandle); EXPECT_FALSE(objHandle); break;
        case Whom::Child: EXPECT_FALSE(kidHandle); EXPECT_EQ(bool(objHandle), !objectGoes); break;
        case Whom::LaterSibling: EXPECT_FALSE(lateHandle); break;
        case Whom::EarlierSibling: EXPECT_FALSE(earlyHandle); break;
    }
    for (const char* label : {"p", "early", "actor", "late", "kid"}) {
        const std::string l = label;
        EXPECT_LE(Count(log, l + ".OnDestroy"), 1) << l;
        // The difference is 1 while a component is live and 0 otherwise. A 2 would mean it was
        // enabled twice in a row, a negative number that it was disabled without having been
        // enabled.
        EXPECT_LE(Count(log, l + ".OnEnable") - Count(log, l + ".OnDisable"), 1) << l;
        EXPECT_GE(Count(log, l + ".OnEnable") - Count(log, l + ".OnDisable"), 0) << l;
    }
    ExpectSettled(engine);
    // Steps() never finishes by itself, so a routine must still be running if its owner and an
    // active object remain, as when the routine destroys only the child. In all other cases the
    // engine must have dropped it.
    EXPECT_EQ(engine.Routines().RunningCount() > 0, when == When::Routine && objHandle && actorHandle &&
                                                        objHandle->ActiveInHierarchy());
    // Called by hand rather than left to the end of the scope, so that the log can still be
    // checked afterwards.
    engine.Shutdown();
    ExpectClosedAfterShutdown(log, {"p", "early", "actor", "late", "kid"});
}

// 11 callbacks x 6 targets x 2 ways of destroying = 132 cases, each with an engine, log and hooks
// of its own, so nothing carries over from one to the next.
TEST(EngineReentrancySweepTest, DestroyingAnythingFromAnyCallbackKeepsEveryoneInOrder) {
    for (When when : {When::Awake, When::OnEnable, When::Start, When::Update, When::OnDisable, When::OnDisableByDeactivation,
                      When::OnDisableByObjectDestroy, When::OnDestroy, When::OnDestroyByObjectDestroy, When::Invoke,
                      When::Routine}) {
        for (Whom whom : {Whom::SelfObject, Whom::SelfComponent, Whom::Parent, Whom::Child, Whom::LaterSibling,
                          Whom::EarlierSibling}) {
            RunDestroyCase(when, whom, true);
            RunDestroyCase(when, whom, false);
        }
    }
}

// --- activating, deactivating and moving from inside callbacks -----------------------------------

enum class Trigger {
    // Again the first four arise from building and the first tick, while the rest are set off in
    // RunMoveCase. OnEnableByParent is separate from OnEnable because it comes in the middle of a
    // walk down from the parent, not at the first wake.
    Awake,
    OnEnable,
    Start,
    Update,
    OnDisableBySetEnabled,
    OnDisableByParent,
    OnEnableByParent,
    OnDestroyOfComponent,
    OnDestroyOfObject,
    Invoke,
    Routine
};
// The two toggles end where they began, so they test nested switching within a walk that is still
// going on. SelfUnderShelf switches the object off without touching its own flag, purely through
// its new parent.
enum class Move { DeactivateSelf, DeactivateParent, ToggleSelf, ToggleParent, SelfToRoot, SelfUnderShelf, KidToRoot, LaterSiblingOff };

const char* Name(Trigger t) {
    switch (t) {
        case Trigger::Awake: return "Awake";
        case Trigger::OnEnable: return "OnEnable";
        case Trigger::Start: return "Start";
        case Trigger::Update: return "Update";
        case Trigger::OnDisableBySetEnabled: return "OnDisable (disabled)";
        case Trigger::OnDisableByParent: return "OnDisable (parent deactivated)";
        case Trigger::OnEnableByParent: return "OnEnable (parent activated)";
        case Trigger::OnDestroyOfComponent: return "OnDestroy (component destroyed)";
        case Trigger::OnDestroyOfObject: return "OnDestroy (object destroyed)";
        case Trigger::Invoke: return "delayed call";
        case Trigger::Routine: return "routine";
    }
    return "?";
}
const char* Name(Move m) {
    switch (m) {
        case Move::DeactivateSelf: return "deactivates its object";
        case Move::DeactivateParent: return "deactivates its parent";
        case Move::ToggleSelf: return "switches its object off and on";
        case Move::ToggleParent: return "switches its parent off and on";
        case Move::SelfToRoot: return "moves its object to the root";
        case Move::SelfUnderShelf: return "moves its object under an inactive one";
        case Move::KidToRoot: return "moves its child to the root";
        case Move::LaterSiblingOff: return "disables a later sibling";
    }
    return "?";
}

// parent "p" > ["obj" (components "early", "actor", "late") > child "kid", sibling object "sib"];
// an inactive root "shelf". The actor's callback does the move once.
void RunMoveCase(Trigger trigger, Move move) {
    SCOPED_TRACE(std::string(Name(trigger)) + " " + Name(move));
    Log log;
    std::map<std::string, Hooks> hooks;
    test::TestEngine engine;

    GameObject* parent = GameObject::Create("p");
    GameObject* obj = GameObject::Create("obj", &parent->GetTransform());
    GameObject* kid = GameObject::Create("kid", &obj->GetTransform());
    GameObject* sib = GameObject::Create("sib", &parent->GetTransform());
    GameObject* shelf = GameObject::Create("shelf");
    // Switched off before it gets its component, so "shelf" never wakes and must end with zero of
    // every callback, OnDestroy included.
    shelf->SetActive(false);
    // The actor's first OnEnable comes when the build scope closes. For OnEnableByParent that
    // would be too early, so the hook stays unarmed until the parent is about to be activated
    // again.
    auto armed = std::make_shared<bool>(trigger != Trigger::OnEnableByParent);
    Ref<Component> actorHandle;
    {
        Engine::BuildScope scope(engine);
        parent->AddComponent<Hooked>(&log, "p", &hooks["p"]);
        obj->AddComponent<Hooked>(&log, "early", &hooks["early"]);
        actorHandle = obj->AddComponent<Hooked>(&log, "actor", &hooks["actor"]);
        Hooked* late = obj->AddComponent<Hooked>(&log, "late", &hooks["late"]);
        kid->AddComponent<Hooked>(&log, "kid", &hooks["kid"]);
        sib->AddComponent<Hooked>(&log, "sib", &hooks["sib"]);
        shelf->AddComponent<Hooked>(&log, "shelf", &hooks["shelf"]);

        // Copies the pointers and the shared flag, since the hook runs long after this block has
        // ended. A move only switches or reparents; it destroys nothing itself.
        std::function<void()> hit = [=] {
            if (!*armed) return;
            *armed = false;
            switch (move) {
                case Move::DeactivateSelf: obj->SetActive(false); break;
                case Move::DeactivateParent: parent->SetActive(false); break;
                case Move::ToggleSelf:
                    obj->SetActive(false);
                    obj->SetActive(true);
                    break;
                case Move::ToggleParent:
                    // Flips whatever is there instead of using fixed values, because the parent
                    // may already be off when the hook runs, as during its own deactivation. Two
                    // flips give back the starting value: false, true, false.
                    parent->SetActive(!parent->ActiveSelf());
                    parent->SetActive(!parent->ActiveSelf());
                    break;
                case Move::SelfToRoot: obj->GetTransform().SetParent(nullptr); break;
                case Move::SelfUnderShelf: obj->GetTransform().SetParent(&shelf->GetTransform()); break;
                case Move::KidToRoot: kid->GetTransform().SetParent(nullptr); break;
                case Move::LaterSiblingOff: late->SetEnabled(false); break;
            }
        };
        Hooks& h = hooks["actor"];
        switch (trigger) {
            case Trigger::Awake: h.awake = hit; break;
            case Trigger::OnEnable:
            case Trigger::OnEnableByParent: h.onEnable = hit; break;
            case Trigger::Start: h.start = hit; break;
            case Trigger::Update: h.update = hit; break;
            case Trigger::OnDisableBySetEnabled:
            case Trigger::OnDisableByParent: h.onDisable = hit; break;
            case Trigger::OnDestroyOfComponent:
            case Trigger::OnDestroyOfObject: h.onDestroy = hit; break;
            case Trigger::Invoke: h.invoked = hit; break;
            case Trigger::Routine:
                h.routineStep = [&log, hit] {
                    // Waits for the second step, so that the move happens in a routine the engine
                    // has resumed.
                    if (Count(log, "actor.Step") == 2) hit();
                };
                break;
        }
    }
    engine.Tick(kDt);
    // Checks the Awake, OnEnable, Start and Update moves before anything else is set off, so a
    // fault from them is not hidden by what follows.
    ExpectSettled(engine);
    if (auto* a = static_cast<Hooked*>(actorHandle.Get())) {
        switch (trigger) {
            case Trigger::OnDisableBySetEnabled: a->SetEnabled(false); break;
            case Trigger::OnDisableByParent: parent->SetActive(false); break;
            case Trigger::OnEnableByParent:
                // Off, arm, on: the hook may only fire in the OnEnable that the second SetActive
                // causes.
                parent->SetActive(false);
                *armed = true;
                parent->SetActive(true);
                break;
            // Both destructions are deferred, so the actor's OnDestroy, and the move with it,
            // happens at the end of the first tick below.
            case Trigger::OnDestroyOfComponent: Destroy(a); break;
            case Trigger::OnDestroyOfObject: Destroy(&a->GetGameObject()); break;
            case Trigger::Invoke: a->Invoke("Invoked", 0.0f); break;
            case Trigger::Routine: a->StartCoroutine(a->Steps()); break;
            default: break;
        }
    }
    for (int i = 0; i < 4; ++i) engine.Tick(kDt);
    ExpectSettled(engine);
    engine.Shutdown();
    // The moves may have left "obj" or "kid" under another parent or switched off. Wherever they
    // ended up, shutdown must reach them and close every pair.
    ExpectClosedAfterShutdown(log, {"p", "early", "actor", "late", "kid", "sib", "shelf"});
}

// 11 triggers x 8 moves = 88 cases, each with a fresh engine.
TEST(EngineReentrancySweepTest, ActivatingAndMovingFromAnyCallbackLeavesEveryComponentLiveExactlyWhenActive) {
    for (Trigger trigger : {Trigger::Awake, Trigger::OnEnable, Trigger::Start, Trigger::Update, Trigger::OnDisableBySetEnabled,
                            Trigger::OnDisableByParent, Trigger::OnEnableByParent, Trigger::OnDestroyOfComponent,
                            Trigger::OnDestroyOfObject, Trigger::Invoke, Trigger::Routine}) {
        for (Move move : {Move::DeactivateSelf, Move::DeactivateParent, Move::ToggleSelf, Move::ToggleParent, Move::SelfToRoot,
                          Move::SelfUnderShelf, Move::KidToRoot, Move::LaterSiblingOff}) {
            RunMoveCase(trigger, move);
        }
    }
}

class EngineReentrancyTest : public ::testing::Test {
protected:
    Log log;  // log and hooks outlive the engine, whose shutdown still reports callbacks
    std::map<std::string, Hooks> hooks;
    test::TestEngine engine;

    // hooks[label] creates an empty entry or finds the one a test has already filled. That is how
    // an Awake hook can be set before Make, which wakes the component before it returns. Two
    // components with the same label share one set of hooks.
    Hooked* Make(const std::string& label, Transform* parent = nullptr) {
        return GameObject::Create(label, parent)->AddComponent<Hooked>(&log, label, &hooks[label]);
    }
    // Puts a further component on an existing object. The order of adding matters to several
    // tests, since siblings are called in that order.
    Hooked* Add(GameObject* g, const std::string& label) { return g->AddComponent<Hooked>(&log, label, &hooks[label]); }
    void Frame() { engine.Tick(kDt); }
};

TEST_F(EngineReentrancyTest, ATemplateBuiltInsideAwakeDuringASceneBuildWakesBeforeThatAwakeReturns) {
    // The builder only describes the crate; nothing exists until Instantiate() is called.
    Prefab crate("crate", [this](Transform* parent) {
        GameObject* g = GameObject::Create("crate", parent);
        Add(g, "crate");
        return g;
    });
    engine.RegisterScene(0, "yard", [&] {
        Make("a");
        Make("b");
    });
    hooks["a"].awake = [&] {
        GameObject* copy = crate.Instantiate();
        // Inside a lambda, ASSERT_NE leaves just the hook. The test itself goes on and then fails
        // on the log.
        ASSERT_NE(copy, nullptr);
        log.push_back(copy->GetComponent<Hooked>()->Live() ? "crate live" : "crate asleep");
    };
    engine.LoadSceneNow(0);
    // The crate is live before a's Awake returns, though the scene is still being built, while b
    // keeps waiting for its turn. Hence a build must not hold back what is made inside an Awake.
    EXPECT_EQ(log, (Log{"a.Awake", "crate.Awake", "crate.OnEnable", "crate live", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Frame();
    EXPECT_EQ(Count(log, "crate.Start"), 1);
    ExpectSettled(engine);
}

TEST_F(EngineReentrancyTest, AComponentAddedInsideAwakeWakesAtOnceAndStartsWithTheRest) {
    // Looks the object up by name because Make has not returned yet, so the test has no pointer to
    // it.
    hooks["a"].awake = [&] { Add(GameObject::Find("a"), "extra"); };
    Make("a");
    EXPECT_EQ(log, (Log{"a.Awake", "extra.Awake", "extra.OnEnable", "a.OnEnable"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"extra.Start", "a.Start", "extra.Update", "a.Update"}));  // starts in the order of enabling
}

// The child is made during Update, so its Start is due in the next frame, but its parent goes
// first. The pending start must be dropped both when the parent dies on the spot and when it dies
// at the end of the frame.
TEST_F(EngineReentrancyTest, AnObjectDestroyedWhileItsNewChildWaitsForStartTakesTheChildWithoutStartingIt) {
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "at once" : "deferred");
        log.clear();
        Hooked* spawner = Make("spawner");
        Frame();
        hooks["spawner"].update = [&, immediate] {
            hooks["spawner"].update = nullptr;
            Hooked* holder = Make("holder");
            Make("child", &holder->GetTransform());
            if (immediate) {
                engine.DestroyImmediate(&holder->GetGameObject());
            } else {
                engine.Destroy(&holder->GetGameObject());
            }
        };
        Frame();
        // The frame in which the child would have started, had it still been there.
        Frame();
        EXPECT_EQ(Count(log, "child.Awake"), 1);
        EXPECT_EQ(Count(log, "child.Start"), 0);
        // It woke and was enabled, so it is owed the closing half of its lifecycle even though it
        // never started.
        EXPECT_EQ(Count(log, "child.OnDisable"), 1);
        EXPECT_EQ(Count(log, "child.OnDestroy"), 1);
        EXPECT_EQ(GameObject::Find("child"), nullptr);
        // Clears the round away, so the second one begins with a single "spawner".
        engine.DestroyImmediate(&spawner->GetGameObject());
    }
}

TEST_F(EngineReentrancyTest, ASceneLoadAskedForInOnDestroyHappensAtTheEndOfThatFrame) {
    engine.RegisterScene(0, "first", [this] { Make("leaver"); });
    engine.RegisterScene(1, "second", [this] { Make("newcomer"); });
    engine.LoadSceneNow(0);
    hooks["leaver"].onDestroy = [] { SceneManager::LoadScene(1); };
    Frame();
    // OnDestroy runs at the end of the next frame, so the request for scene 1 arrives when the
    // engine is already doing its end-of-frame work. It must still be met in that frame, not the
    // one after.
    Destroy(GameObject::Find("leaver"));
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("newcomer"), nullptr);
    // One more frame shows that the request was used up: a second load would wake another newcomer
    // and make the count 2.
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_EQ(Count(log, "newcomer.Awake"), 1);
}

TEST_F(EngineReentrancyTest, ObjectsSpawnedWhileASceneIsTornDownGoWithIt) {
    engine.RegisterScene(0, "first", [this] {
        Make("exploder");
        Make("keeper");
    });
    engine.RegisterScene(1, "second", [this] { Make("newcomer"); });
    engine.LoadSceneNow(0);
    // Without this the keeper would be torn down too, and the spark would have no survivor to hang
    // on.
    DontDestroyOnLoad(GameObject::Find("keeper"));
    // The usual "leave a puff of smoke behind" in OnDisable and OnDestroy, one of them under a survivor.
    hooks["exploder"].onDisable = [this] { Make("smoke"); };
    // Debris is made after smoke, in the later of the two teardown rounds, so one sweep over the
    // old scene's objects is not enough. The spawned objects have empty hooks of their own, so the
    // spawning ends there.
    hooks["exploder"].onDestroy = [this] {
        Make("debris");
        Make("spark", &GameObject::Find("keeper")->GetTransform());
    };
    Frame();
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_EQ(GameObject::Find("smoke"), nullptr);
    EXPECT_EQ(GameObject::Find("debris"), nullptr);
    EXPECT_NE(GameObject::Find("spark"), nullptr) << "children of survivors survive";
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("newcomer"), nullptr);
    // Not being found is not enough: each must also have had its OnDestroy, exactly once.
    EXPECT_EQ(Count(log, "smoke.OnDestroy"), 1);
    EXPECT_EQ(Count(log, "debris.OnDestroy"), 1);
}

TEST_F(EngineReentrancyTest, ADelayedCallOfAComponentDestroyedEarlierInTheSamePassNeverRuns) {
    Hooked* a = Make("a");
    Hooked* b = Make("b");
    Hooked* c = Make("c");
    Frame();
    // a's call destroys b (another object) and c's component at once; their calls are due in the same pass.
    hooks["a"].invoked = [&] {
        engine.DestroyImmediate(&b->GetGameObject());
        engine.DestroyImmediate(c);
    };
    a->Invoke("Invoked", 0.0f);
    b->Invoke("Invoked", 0.0f);
    // Repeating, so this also shows that a cancelled call is not put back for its next turn; the
    // pending count below would then be 1.
    c->InvokeRepeating("Invoked", 0.0f, 0.01f);
    Frame();
    EXPECT_EQ(Count(log, "a.Invoked"), 1);
    EXPECT_EQ(Count(log, "b.Invoked"), 0);
    EXPECT_EQ(Count(log, "c.Invoked"), 0);
    EXPECT_EQ(engine.Invokes().PendingCount(), 0u);

    // A call that destroys its own object at once cancels the rest of that object's calls too.
    hooks["a"].invoked = [&] { engine.DestroyImmediate(&a->GetGameObject()); };
    // Shares a's object, so it dies with it although only a's call asks for that.
    Hooked* a2 = Add(&a->GetGameObject(), "a2");
    a->Invoke("Invoked", 0.0f);
    a2->Invoke("Invoked", 0.0f);
    Frame();
    EXPECT_EQ(Count(log, "a2.Invoked"), 0);
    EXPECT_EQ(engine.Invokes().PendingCount(), 0u);
}

TEST_F(EngineReentrancyTest, CallsAndRoutinesAimedAtADyingComponentFromTeardownCallbacksAreDropped) {
    // b's OnDisable and OnDestroy schedule calls on its sibling a, which is already torn down by then.
    GameObject* g = GameObject::Create("g");
    Hooked* a = Add(g, "a");
    // Added after a, so b's callbacks come when a has had the matching one. The hooks still call
    // methods on a after its OnDestroy, which works only while the engine keeps the components of
    // a dying object in memory until its teardown callbacks are over.
    Add(g, "b");
    Hooked* other = Make("other");
    int otherCalls = 0;
    hooks["other"].invoked = [&] { ++otherCalls; };
    hooks["b"].onDisable = [&] { a->Invoke("Invoked", 0.0f); };
    hooks["b"].onDestroy = [&] {
        a->InvokeRepeating("Invoked", 0.0f, 0.05f);
        // A refused routine gives back a handle that tests false.
        EXPECT_FALSE(a->StartCoroutine(a->Steps()));
        other->Invoke("Invoked", 0.0f);  // someone who lives on keeps it
    };
    Frame();
    Destroy(g);
    Frame();
    // The first frame ends with the teardown; this one would run any call that had wrongly been
    // kept, and it does run the one on `other`.
    Frame();
    EXPECT_EQ(Count(log, "a.Invoked"), 0);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(engine.Invokes().PendingCount(), 0u);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(EngineReentrancyTest, ObjectsMovedOutOfOrIntoADyingTreeDuringItsTeardownLeaveNoDanglingLinks) {
    Hooked* root = Make("root");
    Hooked* leaf = Make("leaf", &root->GetTransform());
    Hooked* stand = Make("stand");
    Frame();
    // The dying root hands its child to a living object, and builds a fresh child under itself.
    hooks["root"].onDisable = [&] { leaf->GetTransform().SetParent(&stand->GetTransform()); };
    hooks["root"].onDestroy = [&] { Make("late", &root->GetTransform()); };
    // The raw pointers to root and leaf dangle after the destruction, so the handle is what can
    // still be asked.
    const Ref<GameObject> leafObject(&leaf->GetGameObject());
    engine.DestroyImmediate(&root->GetGameObject());
    EXPECT_FALSE(leafObject) << "an object being destroyed is destroyed wherever it is moved";
    // The leaf had been linked under the stand before it died, so its removal must also take it
    // out of its new parent's list of children.
    EXPECT_EQ(stand->GetTransform().ChildCount(), 0);
    EXPECT_EQ(GameObject::Find("late"), nullptr);
    EXPECT_EQ(Count(log, "leaf.OnDestroy"), 1);
    // Looks at each remaining link from both ends: the parent must lead up to the same root, and
    // must hold the child at the very index the child reports.
    for (const auto& object : engine.Objects()) {
        if (Transform* parent = object->GetTransform().Parent()) {
            EXPECT_TRUE(parent->IsChildOf(object->GetTransform().Root()));
            EXPECT_EQ(parent->GetChild(object->GetTransform().SiblingIndex()), &object->GetTransform());
        }
    }
    Frame();
    ExpectSettled(engine);
}

TEST_F(EngineReentrancyTest, AMessageWhoseReceiverDestroysTheObjectOrASiblingAtOnceStopsThere) {
    GameObject* g = GameObject::Create("g");
    Add(g, "first");
    Hooked* second = Add(g, "second");
    Add(g, "third");
    Frame();
    hooks["first"].invoked = [&] { engine.DestroyImmediate(second); };
    // The components receive the message in the order they were added. After the first one removes
    // the second, the walk must skip the gap and still reach the third.
    g->SendMessage("Invoked");
    EXPECT_EQ(log.back(), "third.Invoked");
    EXPECT_EQ(Count(log, "second.Invoked"), 0);
    EXPECT_EQ(Count(log, "second.OnDestroy"), 1);

    hooks["first"].invoked = [&] { engine.DestroyImmediate(g); };
    // g dangles once the first receiver has run, so only the handle can be checked.
    const Ref<GameObject> handle(g);
    g->SendMessage("Invoked");
    EXPECT_FALSE(handle);
    // The 1 comes from the earlier message; after g is destroyed by the first receiver, the third
    // must not be reached again.
    EXPECT_EQ(Count(log, "third.Invoked"), 1);
}

}  // namespace
}  // namespace hl
