/*
 * Drives delayed and repeating calls with a fixed 0.1 s tick and counts what ran after a given
 * number of frames. The ticker schedules operations by name, the engine runs them as its clock
 * passes their due times, and the tests read the counters. Cancelling, disabling, destroying and
 * unknown names are covered as well.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

constexpr float kDt = 0.1f;

// Counts calls to its operations and records when each happened.
class Ticker : public Component {
public:
    int pings = 0;
    int pongs = 0;
    std::vector<float> pingTimes;

    void Ping() {
        ++pings;
        pingTimes.push_back(Time::time());
    }
    void Pong() { ++pongs; }
    void PingAgain() {  // reschedules itself from inside its own call
        ++pings;
        if (pings < 3) Invoke("PingAgain", 0.25f);
    }

    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&Ticker::Ping>("Ping"), Op<&Ticker::Pong>("Pong"),
                                             Op<&Ticker::PingAgain>("PingAgain")};
        return FindOperationIn(kOps, name);
    }
};

class InvokeSchedulerTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    // Members are initialised in declaration order, so the engine above already exists when this
    // creates its object.
    Ticker* ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
};

TEST_F(InvokeSchedulerTest, ADelayedCallRunsOnceWhenItsTimeComes) {
    ticker->Invoke("Ping", 0.25f);
    // Two frames bring the clock to 0.2, short of 0.25; the third reaches 0.3 and makes the call.
    Frames(2);
    EXPECT_EQ(ticker->pings, 0);
    Frames(1);
    EXPECT_EQ(ticker->pings, 1);
    Frames(10);
    EXPECT_EQ(ticker->pings, 1);
    EXPECT_FALSE(ticker->IsInvoking());
}

TEST_F(InvokeSchedulerTest, RepeatingCallsKeepTheirRateUntilCancelledByName) {
    ticker->InvokeRepeating("Ping", 0.0f, 0.2f);
    ticker->InvokeRepeating("Pong", 0.0f, 0.2f);
    Frames(10);  // t = 0.1 .. 1.0: calls due at 0, 0.2, ..., 1.0
    EXPECT_EQ(ticker->pings, 6);
    ticker->CancelInvoke("Ping");
    EXPECT_FALSE(ticker->IsInvoking("Ping"));
    EXPECT_TRUE(ticker->IsInvoking("Pong"));
    Frames(10);
    EXPECT_EQ(ticker->pings, 6);
    // Six calls by t = 1.0, then five more at 1.2, 1.4, 1.6, 1.8 and 2.0: cancelling one name
    // leaves the other's schedule alone.
    EXPECT_EQ(ticker->pongs, 11);
    ticker->CancelInvoke();
    Frames(5);
    EXPECT_EQ(ticker->pongs, 11);
}

TEST_F(InvokeSchedulerTest, ACallMayScheduleItselfAgain) {
    ticker->Invoke("PingAgain", 0.0f);
    Frames(20);
    // Twenty frames leave time for more calls, but the operation stops rescheduling itself at its
    // third.
    EXPECT_EQ(ticker->pings, 3);
}

TEST_F(InvokeSchedulerTest, CallsSurviveDisablingButDieWithTheComponent) {
    ticker->Invoke("Ping", 0.15f);
    ticker->GetGameObject().SetActive(false);
    Frames(2);
    // The call due at 0.15 runs in the second frame although the object is inactive.
    EXPECT_EQ(ticker->pings, 1);
    ticker->Invoke("Ping", 0.15f);
    Destroy(&ticker->GetGameObject());
    Frames(5);  // must not touch the destroyed component
    // The entry is gone from the queue, not merely passed over when due.
    EXPECT_EQ(engine.Invokes().PendingCount(), 0u);
}

TEST_F(InvokeSchedulerTest, AnUnknownOperationIsRefused) {
    ticker->Invoke("Nope", 0.0f);
    // No frame has run yet, so the name was turned down when scheduled, not when due.
    EXPECT_FALSE(ticker->IsInvoking());
}

}  // namespace
}  // namespace hl
