/*
 * Feeds raw pointer, key, focus and stick events to Input, steps the engine by a frame, then reads
 * the state a game would see. Fed events wait in order until the next Frame call, so nothing
 * changes between a Feed call and that step. Presses, releases and event lists last one frame,
 * while held keys, focus and stick position stay until changed. A mouse or finger release that
 * arrives in the same frame as its press is held back to the next frame, along with everything fed
 * after it. Input is reached through static calls, so the tests share its state and rely on the
 * fixture's engine to reset it.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

class InputTest : public ::testing::Test {
protected:
    test::TestEngine engine;  // resets the input state
    // Makes the events fed so far visible and ends the one-frame states of the step before. The
    // fixed step of 1/60 s keeps the tests independent of real time.
    void Frame() { engine.Tick(1.0f / 60.0f); }
};

// Follows one finger through Began, Moved, Stationary and Ended. GetTouch takes an index into the
// current touches, not a finger number, so finger 3 is read at index 0.
TEST_F(InputTest, AFingerBeginsMovesHoldsAndEndsOverFrames) {
    Input::FeedPointerDown(3, {100, 200});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::FeedPointerMove(3, {130, 190});
    Input::FeedPointerMove(3, {150, 180});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The steps are (30, -10) and (20, -10), which take the finger from (100, 200) to (150, 180).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(50, -20));  // both moves of the frame add up

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Input::FeedPointerUp(3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed in the frame of its release, so it takes one more frame to
    // disappear.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Without the delay, code that polls once per frame would never see the button held. The mouse tap
// spreads over frames 1 and 2. The finger's press waits behind the mouse release until frame 2,
// and its own release is then held back in turn until frame 3.
TEST_F(InputTest, AQuickTapIsHeldForOneFrameBeforeItsRelease) {
    Input::FeedMousePosition({10, 20});
    Input::FeedPointerDown(Input::kMouse, {10, 20});
    Input::FeedPointerUp(Input::kMouse);
    Input::FeedPointerDown(0, {5, 5});
    Input::FeedPointerUp(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::TouchCount(), 0) << "events after the held-back release wait with it";
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// The list covers a single frame: the press from the first frame is gone by the second, and a
// frame without events leaves the list empty.
TEST_F(InputTest, PointerEventsListThisFramesPressesMovesAndReleasesInOrder) {
    Input::FeedPointerDown(1, {1, 1});
    Input::FeedPointerMove(7, {9, 9});  // a finger that is not down: nothing
    Frame();
    Input::FeedPointerMove(1, {2, 2});
    Input::FeedPointerUp(1);
    Frame();
    const auto events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Up);
    // A release is fed without a position, so it reports the last one known, here from the move
    // just before it.
    EXPECT_EQ(events[1].position, Vec2(2, 2));
    Frame();
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST_F(InputTest, KeysAreHeldAndPressedOrReleasedForOneFrame) {
    Input::FeedKey(Key::Space, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::FeedKey(Key::Space, false);
    Input::FeedKey(Key::Escape, false);  // released without a press: ignored
    // The press was taken in an earlier frame, so this release is not held back and takes effect
    // at once.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputTest, AFingerThatLiftsStaysLiftedWhateverElseItSendsInThatFrame) {
    // Counts the releases listed for the current frame, so that a doubled lift shows up as 2.
    const auto upEvents = [] {
        int n = 0;
        for (const PointerEvent& e : Input::PointerEvents()) n += e.kind == PointerEvent::Kind::Up ? 1 : 0;
        return n;
    };
    // A stray move after the lift (or a second lift) must not bring the finger back.
    Input::FeedPointerDown(2, {10, 10});
    Frame();
    Input::FeedPointerUp(2);
    Input::FeedPointerMove(2, {12, 12});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Only the release is listed; the move after it leaves no event.
    EXPECT_EQ(Input::PointerEvents().size(), 1u);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "the finger is gone, not stuck down";

    Input::FeedPointerDown(2, {10, 10});
    Frame();
    Input::FeedPointerUp(2);
    Input::FeedPointerUp(2);
    Frame();
    EXPECT_EQ(upEvents(), 1);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Lifting and touching again within a frame: the lift is seen, then the new touch.
    Input::FeedPointerDown(2, {10, 10});
    Frame();
    Input::FeedPointerUp(2);
    Input::FeedPointerDown(2, {40, 50});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The new press waits a frame, so the ending touch keeps its own last position and does not
    // jump to (40, 50).
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 10));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(40, 50));
    // The new touch starts afresh. Measured from the old position the delta would be (30, 40).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
}

// Frame 1 takes the three presses and stops at the mouse release. Frame 2 takes the remaining four
// events, in the order fed. Letting the key and finger events pass the waiting release would
// change the order in which things happened.
TEST_F(InputTest, EverythingAfterAHeldBackReleaseWaitsWithItSoTheOrderAcrossDevicesHolds) {
    Input::FeedPointerDown(Input::kMouse, {5, 5});
    Input::FeedKey(Key::Space, true);
    Input::FeedPointerDown(1, {50, 50});
    Input::FeedPointerUp(Input::kMouse);  // pressed this frame: held back
    // Space was also pressed in this frame, and its release waits because it comes after the mouse
    // release in the queue.
    Input::FeedKey(Key::Space, false);
    Input::FeedPointerUp(1);
    Input::FeedKey(Key::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));

    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    const auto events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 2u);
    // Key events are not in this list, so only the two releases appear, the mouse first as it was
    // fed first.
    EXPECT_EQ(events[0].pointerId, Input::kMouse);
    EXPECT_EQ(events[1].pointerId, 1);

    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}


// HasFocus is the lasting state, while the lost and gained flags mark only the frame in which that
// state changed.
TEST_F(InputTest, FocusChangesAreSeenInTheFrameThatTakesThemAndStickUntilTheNextChange) {
    EXPECT_TRUE(Input::HasFocus()) << "a run starts in front";
    Input::FeedFocus(false);
    Frame();
    EXPECT_FALSE(Input::HasFocus());
    EXPECT_TRUE(Input::FocusLostThisFrame());
    Input::FeedFocus(false);  // a second loss is no change
    Frame();
    EXPECT_FALSE(Input::FocusLostThisFrame());
    EXPECT_FALSE(Input::HasFocus());
    Input::FeedFocus(true);
    Frame();
    EXPECT_TRUE(Input::FocusGainedThisFrame());
    EXPECT_TRUE(Input::HasFocus());
    Frame();
    EXPECT_FALSE(Input::FocusGainedThisFrame());
}

TEST_F(InputTest, TheStickHoldsItsLastDeflectionClampedToOne) {
    Input::FeedStick({0.5f, -0.25f});
    Frame();
    EXPECT_EQ(Input::Stick(), Vec2(0.5f, -0.25f));
    Frame();
    EXPECT_EQ(Input::Stick(), Vec2(0.5f, -0.25f));
    // Each axis is clamped by itself, so (3, -7) becomes (1, -1). Scaling the vector to length one
    // would give about (0.39, -0.92) instead.
    Input::FeedStick({3.0f, -7.0f});
    Frame();
    EXPECT_EQ(Input::Stick(), Vec2(1.0f, -1.0f));
}

TEST_F(InputTest, APlayingHandsEventsDoNotCountAsAPersonButTheObserverHearsEveryone) {
    std::vector<FedInput> heard;
    std::vector<bool> synthetic;
    // The callback holds references to the two local vectors, so it must be removed before they go
    // out of scope.
    Input::SetFeedObserver([&](const FedInput& in, bool byHand) {
        heard.push_back(in);
        synthetic.push_back(byHand);
    });
    {
        // Events fed while this object lives are marked as synthetic. The mark stays with the
        // event: the block closes before Frame takes them, and they still don't count as a
        // person's.
        Input::SyntheticScope hand;
        Input::FeedPointerDown(0, {1, 2});
        Input::FeedKey(Key::Left, true);
    }
    Frame();
    EXPECT_FALSE(Input::PersonActedThisFrame());
    EXPECT_EQ(Input::TouchCount(), 1) << "the hand's events act all the same";
    EXPECT_TRUE(Input::GetKey(Key::Left));
    Input::FeedStick({0.1f, 0.0f});
    Frame();
    EXPECT_TRUE(Input::PersonActedThisFrame());
    Frame();
    EXPECT_FALSE(Input::PersonActedThisFrame()) << "only the frame that took the event";
    // Cleared before the first ASSERT, which could leave the test early with the observer still
    // pointing at dead locals.
    Input::SetFeedObserver(nullptr);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, FedInput::Kind::Down);
    EXPECT_EQ(heard[1].kind, FedInput::Kind::KeyDown);
    EXPECT_EQ(heard[1].id, static_cast<int>(Key::Left));
    EXPECT_EQ(heard[2].kind, FedInput::Kind::Stick);
    EXPECT_EQ(synthetic, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace hl
