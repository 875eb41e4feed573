#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string_view>
#include <span>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace hl {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom left
    Vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// A press, move or release of one pointer in this frame, in the order they happened; the UI takes
// its pointer events from here. The mouse is pointer -1, fingers are their ids.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int pointerId;
    Vec2 position;
};

// One event as a front-end, a script or a playing hand fed it, before the frame turns it into
// state. Recorders see these in the order they are fed (Input::SetFeedObserver).
struct FedInput {
    enum class Kind { Down, Move, Up, Hover, KeyDown, KeyUp, Focus, Stick } kind;
    int id;         // pointer id; key value; Focus: 1 gained, 0 lost
    Vec2 position;  // pointer position; Stick: the deflection, each axis in [-1, 1]
};

namespace detail {
struct InputRaw : FedInput {
    bool synthetic = false;  // fed by a playing hand, not by a person
};
struct InputState {
    std::vector<Touch> touches;
    std::vector<InputRaw> queue;
    std::vector<InputRaw> carry;  // held back to the next frame
    std::vector<InputRaw> work;
    std::vector<PointerEvent> frameEvents;
    Vec2 mousePosition{0.0f};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    std::bitset<512> keysHeld, keysDown, keysUp;
    Vec2 stick{0.0f};
    bool focused = true, focusLost = false, focusGained = false;
    bool personActed = false;  // this frame consumed an event that was not synthetic
    int syntheticDepth = 0;
};
}  // namespace detail

// Touches, mouse and keys as the game reads them each frame. A front-end or the runner's script
// feeds raw events between frames; BeginFrame turns them into this frame's state. Installed in an
// engine, BeginFrame runs first in each of its frames (EngineSystem::OnInput), before the UI reads
// the frame's pointer events.
class Input {
public:
    static constexpr int kMouse = -1;

    // Starts a run: clears the input state (Reset) and adds the frame start to `engine`. Call it right
    // after making the engine, before anything is fed; calling it again for the same engine only resets.
    static void Install(Engine& engine);

    // --- reading ---
    [[nodiscard]] static int TouchCount() noexcept { return static_cast<int>(s_.touches.size()); }
    [[nodiscard]] static const Touch& GetTouch(int index) noexcept { return s_.touches[static_cast<std::size_t>(index)]; }
    [[nodiscard]] static std::span<const Touch> Touches() noexcept { return s_.touches; }
    [[nodiscard]] static Vec2 MousePosition() noexcept { return s_.mousePosition; }
    [[nodiscard]] static bool GetMouseButton(int button) noexcept;
    [[nodiscard]] static bool GetMouseButtonDown(int button) noexcept;
    [[nodiscard]] static bool GetMouseButtonUp(int button) noexcept;
    [[nodiscard]] static bool GetKey(Key key) noexcept;
    [[nodiscard]] static bool GetKeyDown(Key key) noexcept;
    [[nodiscard]] static bool GetKeyUp(Key key) noexcept;
    [[nodiscard]] static std::span<const PointerEvent> PointerEvents() noexcept { return s_.frameEvents; }
    // A game controller's stick, each axis in [-1, 1] (x right, y up), dead zone already removed.
    [[nodiscard]] static Vec2 Stick() noexcept { return s_.stick; }
    // Whether the game's window has the input focus (a phone: the app is in front). Starts true.
    [[nodiscard]] static bool HasFocus() noexcept { return s_.focused; }
    // The focus went away or came back in this frame.
    [[nodiscard]] static bool FocusLostThisFrame() noexcept { return s_.focusLost; }
    [[nodiscard]] static bool FocusGainedThisFrame() noexcept { return s_.focusGained; }
    // This frame applied something a person did (any event fed outside a SyntheticScope): idle
    // timers and demos watch it.
    [[nodiscard]] static bool PersonActedThisFrame() noexcept { return s_.personActed; }

    // --- feeding (front-end, script) ---
    static void FeedPointerDown(int pointerId, Vec2 position);
    static void FeedPointerMove(int pointerId, Vec2 position);
    static void FeedPointerUp(int pointerId);
    static void FeedMousePosition(Vec2 position);
    static void FeedKey(Key key, bool down);
    static void FeedFocus(bool focused);
    static void FeedStick(Vec2 deflection);

    // While one lives, what is fed counts as a playing hand's, not a person's.
    class SyntheticScope {
    public:
        SyntheticScope() noexcept { ++s_.syntheticDepth; }
        ~SyntheticScope() { --s_.syntheticDepth; }
        SyntheticScope(const SyntheticScope&) = delete;
        SyntheticScope& operator=(const SyntheticScope&) = delete;
    };

    // Hears every event as it is fed, from any source (a recorder), and whether it was fed in a
    // SyntheticScope; nullptr stops it.
    using FeedObserver = std::function<void(const FedInput&, bool synthetic)>;
    static void SetFeedObserver(FeedObserver observer) { observer_ = std::move(observer); }

    // Applies the fed events. A press and release of the same pointer fed for one frame are split
    // over two frames, so a quick tap is still seen as held for a frame; likewise a finger lifted
    // and put down again is seen ended, then begun. Everything fed after a split waits with it, keys
    // included, so events of all devices keep their order.
    static void BeginFrame();
    static void Reset();

    // Finds the screen point of a named UI object, so scripts can click by name. The UI installs it.
    using NamedPointLocator = std::function<std::optional<Vec2>(std::string_view name)>;
    static void SetNamedPointLocator(NamedPointLocator locator) { locator_ = std::move(locator); }
    [[nodiscard]] static std::optional<Vec2> LocateNamed(std::string_view name) {
        return locator_ ? locator_(name) : std::nullopt;
    }

private:
    static Touch* FindTouch(int fingerId) noexcept;
    static void Feed(FedInput::Kind kind, int id, Vec2 position);
    using Raw = detail::InputRaw;
    static inline detail::InputState s_{};
    static inline NamedPointLocator locator_;
    static inline FeedObserver observer_;
};

}  // namespace hl
