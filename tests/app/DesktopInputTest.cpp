/*
 * Feeds hand-built SDL events to DesktopInput and checks what comes out of the game's static Input
 * state. Handle translates one event and returns whether it was taken as input; the result is read
 * after Frame() has called Input::BeginFrame, so a test handles its events first, then steps a
 * frame, then asserts. Mouse, fingers, keyboard and pad share that one Input, which is why the
 * fixture resets it around each test. Many checks depend on what earlier steps in the same test
 * left held, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/DesktopInput.h"
#include "platform/input/Input.h"

namespace app {
namespace {

using hl::Input;
using hl::Key;
using hl::PointerEvent;

// Builds a press or release at x, y in window units, counted from the top left. SDL_TOUCH_MOUSEID
// as `which` marks an event SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, not as window
// units like the mouse. A finger is identified by device and finger id together, so a test that
// leaves out the device stays on device 7.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero `repeat` is how SDL flags a key-down that comes from holding the key rather than from
// a new press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// The value is SDL's raw signed 16-bit reading; on the vertical axis, negative means pushed up.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// The DesktopInput member is new for each test because GoogleTest builds a new fixture object, but
// Input is static and would carry held keys and pointers from one test into the next without the
// resets.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // A high-DPI window: 270 x 480 window units over a 540 x 960 pixel drawable.
        input.SetGeometry(270, 480, 540, 960);
    }
    void TearDown() override { Input::Reset(); }

    // Steps Input one frame and returns a copy of that frame's pointer events, so a test can keep
    // them across later calls. Down and up edges last one frame, so an extra call here changes
    // what GetKeyDown and GetKeyUp report.
    std::vector<PointerEvent> Frame() {
        Input::BeginFrame();
        return {Input::PointerEvents().begin(), Input::PointerEvents().end()};
    }

    DesktopInput input;
};

// The window is half the drawable's size, so positions double, and y is flipped from the last row:
// window y 0 gives 959 - 0 = 959, and y 479 gives 959 - 958 = 1. Motion before the press moves the
// mouse but makes no pointer event, hence one event in the first frame.
TEST_F(DesktopInputTest, TheMouseIsPointerMinusOneInDrawablePixelsFromTheBottomLeft) {
    input.Handle(MouseMotion(10, 20));
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 0));
    auto events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events[0].pointerId, Input::kMouse);
    EXPECT_FLOAT_EQ(events[0].position.x, 200.0f);  // twice the window coordinate
    EXPECT_FLOAT_EQ(events[0].position.y, 959.0f);  // the top row
    EXPECT_TRUE(Input::GetMouseButton(0));

    input.Handle(MouseMotion(135, 479));
    events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Move);
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 270.0f);
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 1.0f);  // near the bottom

    // Released where the last motion left it, so there is an Up with no Move before it.
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 135, 479));
    events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Up);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(DesktopInputTest, OtherButtonsAndMouseCopiesOfTouchesAreNotPointerInput) {
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(input.Handle(MouseMotion(5, 5, SDL_TOUCH_MOUSEID)));
    // A release without a press (it began outside the window) reaches nobody.
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 5, 5)));
    EXPECT_TRUE(Frame().empty());
}

// Finger positions scale straight to the drawable: x 0.5 * 540 = 270 and y (1 - 0.25) * 960 = 720.
TEST_F(DesktopInputTest, FingersGetTheLowestFreeSmallIdAndKeepItUntilTheyLift) {
    input.Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    input.Handle(Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
    auto events = Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_FLOAT_EQ(events[0].position.x, 270.0f);
    EXPECT_FLOAT_EQ(events[0].position.y, 720.0f);  // a quarter down from the top
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(Input::TouchCount(), 2);

    input.Handle(Finger(SDL_FINGERUP, 9001, 0.6f, 0.25f));
    events = Frame();
    ASSERT_EQ(events.size(), 2u);  // moved to where it lifted, then up
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(events[1].pointerId, 0);

    // Id 0 is free again; finger 42 still holds 1. The same SDL id on another device is another finger.
    input.Handle(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f, 8));
    // Sent from the default device 7, so this is the finger that went down earlier and must move
    // pointer 1, not the new one on device 8 that took pointer 0.
    input.Handle(Finger(SDL_FINGERMOTION, 42, 0.2f, 0.9f));
    events = Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(input.HeldFingerCount(), 2);
}

// Once every slot is taken, a further finger is refused for its whole life: its motion and lift
// must not disturb the fingers already held.
TEST_F(DesktopInputTest, FingersBeyondWhatAPhoneTracksAreIgnored) {
    for (int i = 0; i < DesktopInput::kMaxFingers; ++i) EXPECT_TRUE(input.Handle(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f)));
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERDOWN, 999, 0.5f, 0.5f)));
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f)));
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERUP, 999, 0.5f, 0.5f)));
    EXPECT_EQ(input.HeldFingerCount(), DesktopInput::kMaxFingers);
}

// Several SDL keys may share one game key, as Escape and the Back key do; a key without a
// counterpart yields an empty optional.
TEST_F(DesktopInputTest, KeysMapOntoTheGamesKeyTable) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    const Case cases[] = {
        {SDLK_a, Key::A},          {SDLK_z, Key::Z},           {SDLK_0, Key::Digit0},    {SDLK_9, Key::Digit9},
        {SDLK_SPACE, Key::Space},  {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_HOME, Key::Home},
        {SDLK_APPLICATION, Key::Menu}, {SDLK_MENU, Key::Menu}, {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
        {SDLK_TAB, Key::Tab},      {SDLK_BACKSPACE, Key::Backspace}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},        {SDLK_DOWN, Key::Down},     {SDLK_F1, Key::F1},       {SDLK_F12, Key::F12},
        {SDLK_LSHIFT, Key::LShift}, {SDLK_RSHIFT, Key::RShift}, {SDLK_LCTRL, Key::LCtrl}, {SDLK_RCTRL, Key::RCtrl},
    };
    for (const Case& c : cases) {
        const auto mapped = DesktopInput::KeyFromSdl(c.sdl);
        // Has to be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(mapped.has_value()) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(*mapped, c.key) << SDL_GetKeyName(c.sdl);
    }
    EXPECT_FALSE(DesktopInput::KeyFromSdl(SDLK_CAPSLOCK).has_value());
    EXPECT_FALSE(DesktopInput::KeyFromSdl(SDLK_KP_5).has_value());
}

TEST_F(DesktopInputTest, AHeldKeyIsPressedOnceWhateverTheRepeats) {
    input.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(input.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1)));
    EXPECT_FALSE(input.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)));  // a repeat SDL did not flag
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    input.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(DesktopInputTest, LosingFocusReleasesEverythingHeld) {
    input.Handle(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frame();
    // The second frame lets the down edges pass, so what is checked below is the held state alone.
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Left));
    ASSERT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);

    input.ReleaseAll();
    const auto events = Frame();
    EXPECT_FALSE(Input::GetKey(Key::Left));
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // One Up for the mouse and one for the finger; the key makes no pointer event.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const PointerEvent& e) { return e.kind == PointerEvent::Kind::Up; }), 2);
    EXPECT_EQ(input.HeldFingerCount(), 0);
    // Nothing is released twice when the real releases arrive later.
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10)));
    EXPECT_FALSE(input.Handle(KeyEvent(SDL_KEYUP, SDLK_LEFT)));
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)));
}

// Each button is let go before the next is tried, since B and Start both stand for Escape and a
// press is checked by its down edge.
TEST_F(DesktopInputTest, APadPlaysTheKeysAKeyboardPlayerWouldPress) {
    const struct {
        Uint8 button;
        Key key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                 {SDL_CONTROLLER_BUTTON_A, Key::Return},         {SDL_CONTROLLER_BUTTON_B, Key::Escape},
                 {SDL_CONTROLLER_BUTTON_START, Key::Escape},     {SDL_CONTROLLER_BUTTON_X, Key::Space}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(hl::KeyName(c.key)));
        EXPECT_TRUE(input.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, c.button)));
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(input.Handle(PadButton(SDL_CONTROLLERBUTTONUP, c.button)));
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    EXPECT_FALSE(input.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)));
}

// A key counts as held while either device holds it, so the first release must give neither an up
// edge nor a change in GetKey.
TEST_F(DesktopInputTest, AKeyHeldOnTheKeyboardAndThePadIsReleasedWhenTheLastLetsGo) {
    input.Handle(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    input.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    input.Handle(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Left)) << "the pad still holds it";
    EXPECT_FALSE(Input::GetKeyUp(Key::Left));
    input.Handle(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
}

// Deflection is measured from the edge of the dead zone, not from the centre. The numbers fit a
// dead zone of 0.2: 16384 is about 0.5 of full travel, and (0.5 - 0.2) / (1 - 0.2) = 0.375, while
// 6000 is about 0.18 and reads as 0.
TEST_F(DesktopInputTest, TheLeftStickIsRescaledPastItsDeadZoneWithUpPositive) {
    const struct {
        Sint16 value;
        float deflection;
    } cases[] = {{0, 0.0f}, {6000, 0.0f}, {-6000, 0.0f}, {32767, 1.0f}, {-32768, -1.0f}, {16384, 0.375f}};
    for (const auto& c : cases) EXPECT_NEAR(DesktopInput::StickFromAxis(c.value), c.deflection, 1e-3f) << c.value;

    EXPECT_TRUE(input.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767)));
    EXPECT_TRUE(input.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)));  // pushed away from the player
    Frame();
    EXPECT_EQ(Input::Stick(), hl::Vec2(1.0f, 1.0f));
    EXPECT_FALSE(input.Handle(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000))) << "the right stick is not read";
    // Inside the dead zone, but the stick was at full deflection before, so the drop to 0 is a
    // change and is taken. The -200 after it is 0 again and changes nothing.
    EXPECT_TRUE(input.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 100)));
    EXPECT_FALSE(input.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -200))) << "jitter in the dead zone says nothing";
    // The horizontal axis is still at 1 here, so the zero below comes from the release.
    input.ReleaseAll();
    Frame();
    EXPECT_EQ(Input::Stick(), hl::Vec2(0.0f, 0.0f)) << "losing focus lets go of the stick";
}

}  // namespace
}  // namespace app
