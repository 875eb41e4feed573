/*
 * Turns raw events into a per-frame picture of touches, mouse, keys, stick and focus. The Feed
 * functions only append to a queue in the shared state s_; nothing the game reads changes until
 * BeginFrame drains it, which the engine triggers through InputSystem. BeginFrame first clears
 * what lasted one frame, then applies events in order. When an event would hide a press or a lift
 * that this frame has yet to show, it and all that follow go into carry and open the next frame.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace hl {

namespace {
// Frame hook: the events fed since the last frame become this frame's state before anything reads it.
class InputSystem final : public EngineSystem {
public:
    void OnInput() override { Input::BeginFrame(); }
};

// Has static storage because the engine is handed its address.
InputSystem gSystem;

// The mask keeps the index inside the 512 bits of the key sets, so test, which throws when out of
// range, cannot throw from the noexcept getters. Codes 512 apart share a bit: 513 lands on 1.
std::size_t KeyIndex(Key key) noexcept { return static_cast<std::size_t>(key) & 511u; }
// A touch that ended in this frame stays in the list until the next one; it is no longer down.
bool Lifted(const Touch& t) noexcept { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

void Input::Install(Engine& engine) {
    Reset();
    engine.AddSystem(&gSystem);
}

// Button 0 is the only one tracked; other numbers read as not pressed.
bool Input::GetMouseButton(int button) noexcept { return button == 0 && s_.mouseHeld; }
bool Input::GetMouseButtonDown(int button) noexcept { return button == 0 && s_.mouseDown; }
bool Input::GetMouseButtonUp(int button) noexcept { return button == 0 && s_.mouseUp; }
bool Input::GetKey(Key key) noexcept { return s_.keysHeld.test(KeyIndex(key)); }
bool Input::GetKeyDown(Key key) noexcept { return s_.keysDown.test(KeyIndex(key)); }
bool Input::GetKeyUp(Key key) noexcept { return s_.keysUp.test(KeyIndex(key)); }

void Input::Feed(FedInput::Kind kind, int id, Vec2 position) {
    Raw raw;
    raw.kind = kind;
    raw.id = id;
    raw.position = position;
    // Recorded at feeding time, since the SyntheticScope may be gone by the time BeginFrame
    // applies the event.
    raw.synthetic = s_.syntheticDepth > 0;
    s_.queue.push_back(raw);
    if (observer_) observer_(raw, raw.synthetic);
}

void Input::FeedPointerDown(int pointerId, Vec2 position) { Feed(Raw::Kind::Down, pointerId, position); }
void Input::FeedPointerMove(int pointerId, Vec2 position) { Feed(Raw::Kind::Move, pointerId, position); }
// Carries no position; BeginFrame reports the release at the pointer's last known place.
void Input::FeedPointerUp(int pointerId) { Feed(Raw::Kind::Up, pointerId, {}); }
void Input::FeedMousePosition(Vec2 position) { Feed(Raw::Kind::Hover, kMouse, position); }
void Input::FeedKey(Key key, bool down) { Feed(down ? Raw::Kind::KeyDown : Raw::Kind::KeyUp, static_cast<int>(key), {}); }
void Input::FeedFocus(bool focused) { Feed(Raw::Kind::Focus, focused ? 1 : 0, {}); }
void Input::FeedStick(Vec2 deflection) {
    // Clamped before Feed, so an observer hears the same values the game will read.
    Feed(Raw::Kind::Stick, 0, Vec2(Mathf::Clamp(deflection.x, -1.0f, 1.0f), Mathf::Clamp(deflection.y, -1.0f, 1.0f)));
}

Touch* Input::FindTouch(int fingerId) noexcept {
    for (Touch& t : s_.touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame leave; the rest hold still until an event says otherwise.
    std::erase_if(s_.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s_.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    // These edges last a single frame, whereas mouseHeld, keysHeld, stick and the mouse position
    // persist until an event changes them.
    s_.mouseDown = s_.mouseUp = false;
    s_.keysDown.reset();
    s_.keysUp.reset();
    s_.frameEvents.clear();
    s_.focusLost = s_.focusGained = false;
    s_.personActed = false;

    // Events held back from the previous frame go first, then this frame's.
    s_.work.clear();
    // Work is a separate list because carry is refilled while the loop below runs.
    s_.work.insert(s_.work.end(), s_.carry.begin(), s_.carry.end());
    s_.work.insert(s_.work.end(), s_.queue.begin(), s_.queue.end());
    s_.carry.clear();
    s_.queue.clear();

    // Once set, every later event waits too, which keeps the order across devices. Down, Up, Down,
    // Up of one finger fed at once shows Began, then Ended, then Began, then Ended, over four
    // frames.
    bool deferRest = false;
    for (const Raw& raw : s_.work) {
        if (deferRest) {
            s_.carry.push_back(raw);
            continue;
        }
        if (!raw.synthetic) s_.personActed = true;
        switch (raw.kind) {
            case Raw::Kind::Focus: {
                const bool focused = raw.id != 0;
                // Only a change raises a flag, so a repeated report is silent; a loss and a return
                // within one frame raise both.
                if (focused != s_.focused) (focused ? s_.focusGained : s_.focusLost) = true;
                s_.focused = focused;
                break;
            }
            case Raw::Kind::Stick:
                s_.stick = raw.position;
                break;
            case Raw::Kind::Hover:
                // Hover moves the cursor without a PointerEvent, unlike a mouse Move.
                s_.mousePosition = raw.position;
                break;
            case Raw::Kind::KeyDown:
                // The held bit filters out key repeat, so the down edge shows once per press. Keys
                // are not split over frames: a press and release fed together set both edges and
                // leave the key not held.
                if (!s_.keysHeld.test(KeyIndex(static_cast<Key>(raw.id)))) s_.keysDown.set(KeyIndex(static_cast<Key>(raw.id)));
                s_.keysHeld.set(KeyIndex(static_cast<Key>(raw.id)));
                break;
            case Raw::Kind::KeyUp:
                if (s_.keysHeld.test(KeyIndex(static_cast<Key>(raw.id)))) s_.keysUp.set(KeyIndex(static_cast<Key>(raw.id)));
                s_.keysHeld.reset(KeyIndex(static_cast<Key>(raw.id)));
                break;
            case Raw::Kind::Down:
                if (raw.id == kMouse) {
                    s_.mousePosition = raw.position;
                    s_.mouseDown = !s_.mouseHeld;
                    s_.mouseHeld = true;
                } else if (Touch* t = FindTouch(raw.id)) {
                    if (Lifted(*t)) {  // lifted this very frame: the lift is seen now, the new touch next frame
                        s_.carry.push_back(raw);
                        deferRest = true;
                        // Leaves the switch before the PointerEvent is stored, so the press is
                        // reported once, in the frame that applies it.
                        break;
                    }
                    t->deltaPosition += raw.position - t->position;
                    t->position = raw.position;
                    t->phase = TouchPhase::Began;
                } else {
                    s_.touches.push_back({raw.id, raw.position, Vec2(0.0f), TouchPhase::Began});
                }
                s_.frameEvents.push_back({PointerEvent::Kind::Down, raw.id, raw.position});
                break;
            case Raw::Kind::Move:
                if (raw.id == kMouse) {
                    s_.mousePosition = raw.position;
                } else if (Touch* t = FindTouch(raw.id); t != nullptr && !Lifted(*t)) {
                    // Deltas add up over the frame: moves from 10 to 12 and then to 15 give 5.
                    t->deltaPosition += raw.position - t->position;
                    t->position = raw.position;
                    // A finger that lands and moves in one frame stays Began, or the game would
                    // miss the press and the Up case would not hold back its release.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                } else {
                    break;  // a move of a finger that is not down means nothing
                }
                s_.frameEvents.push_back({PointerEvent::Kind::Move, raw.id, raw.position});
                break;
            case Raw::Kind::Up: {
                if (raw.id == kMouse) {
                    // A release without a press is dropped.
                    if (!s_.mouseHeld) break;
                    if (s_.mouseDown) {  // pressed this very frame: release next frame
                        s_.carry.push_back(raw);
                        deferRest = true;
                        break;
                    }
                    s_.mouseHeld = false;
                    s_.mouseUp = true;
                    s_.frameEvents.push_back({PointerEvent::Kind::Up, raw.id, s_.mousePosition});
                } else if (Touch* t = FindTouch(raw.id); t != nullptr && !Lifted(*t)) {
                    // Next frame the phase is reset to Stationary before this event returns, so
                    // the release then goes through.
                    if (t->phase == TouchPhase::Began) {
                        s_.carry.push_back(raw);
                        deferRest = true;
                        break;
                    }
                    t->phase = TouchPhase::Ended;
                    s_.frameEvents.push_back({PointerEvent::Kind::Up, raw.id, t->position});
                }
                break;
            }
        }
    }
    s_.work.clear();
}

// Leaves syntheticDepth alone, because a live SyntheticScope will still decrement it. The observer
// and the locator stay installed as well.
void Input::Reset() {
    s_.touches.clear();
    s_.queue.clear();
    s_.carry.clear();
    s_.work.clear();
    s_.frameEvents.clear();
    s_.mousePosition = Vec2(0.0f);
    s_.mouseHeld = s_.mouseDown = s_.mouseUp = false;
    s_.keysHeld.reset();
    s_.keysDown.reset();
    s_.keysUp.reset();
    s_.stick = Vec2(0.0f);
    s_.focused = true;
    s_.focusLost = s_.focusGained = false;
    s_.personActed = false;
    // Room for ordinary frames up front; clear keeps the capacity, so the lists seldom allocate
    // later.
    s_.touches.reserve(16);
    s_.queue.reserve(64);
    s_.carry.reserve(64);
    s_.work.reserve(128);
    s_.frameEvents.reserve(64);
}

}  // namespace hl
