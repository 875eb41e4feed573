#include "platform/core/EventList.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

// Counts the calls of its operations and keeps the last argument.
class Target : public Component {
public:
    int pings = 0;
    int lastArg = 0;

    void Ping() { ++pings; }
    void Take(int value) { lastArg = value; }

    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&Target::Ping>("Ping"), Op<&Target::Take>("Take")};
        return FindOperationIn(kOps, name);
    }
};

TEST(EventListTest, BoundOperationsAreCalledByNameWithTheirArgumentAndADeadTargetIsSkipped) {
    test::TestEngine engine;
    auto* target = GameObject::Create("target")->AddComponent<Target>();
    EventList list;
    list.Bind(target, "Take", 3);
    list.Bind(target, "Ping");
    int listened = 0;
    list.AddListener([&] { ++listened; });
    list.Invoke();
    EXPECT_EQ(target->lastArg, 3);
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(listened, 1);
    Destroy(&target->GetGameObject());
    engine.Tick(0.1f);
    list.Invoke();  // a dead target is skipped
    EXPECT_EQ(listened, 2);
}

TEST(EventListTest, AnEventListRefusesAnUnknownOperationOrAMissingTargetWhenBound) {
    test::TestEngine engine;
    auto* ticker = GameObject::Create("ticker")->AddComponent<Target>();
    test::TraceCapture trace;
    EventList list;
    // A wiring error stops a debug build at the binding; a release build logs it once and binds nothing.
    EXPECT_DEBUG_DEATH(list.Bind(ticker, "Nope", 3), "does not have");
    EXPECT_DEBUG_DEATH(list.Bind(nullptr, "Ping"), "no target");
#ifdef NDEBUG
    EXPECT_TRUE(list.Bindings().empty());
    list.Invoke();
    list.Invoke();
    const std::vector<nlohmann::json> logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 2u) << "clicks log nothing more";
    EXPECT_EQ(logs[0]["text"], "error: cannot bind an event list to operation \"Nope\": object \"ticker\" has no such operation");
    EXPECT_EQ(logs[1]["text"], "error: cannot bind an event list to operation \"Ping\" of no object");
#endif
}

TEST(EventListTest, ListenersMayAddListenersOrRemoveThemAllWhileTheListIsFiring) {
    EventList list;
    int calls = 0;
    // A one-shot listener: it removes every listener, its own closure included, and still reads its
    // captures afterwards.
    auto token = std::make_shared<int>(7);
    list.AddListener([&list, &calls, token] {
        list.RemoveAllListeners();
        calls += *token;
    });
    list.AddListener([&calls] { calls += 100; });  // removed by the first before its turn
    list.Invoke();
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(list.ListenerCount(), 0u);
    list.Invoke();
    EXPECT_EQ(calls, 7);

    // A listener that adds many more while it runs, then reads its own captures.
    calls = 0;
    list.AddListener([&list, &calls, token] {
        for (int i = 0; i < 64; ++i) list.AddListener([&calls] { ++calls; });
        calls += *token;
    });
    list.Invoke();
    EXPECT_EQ(calls, 7 + 64) << "listeners added while firing run in the same call";
    EXPECT_EQ(list.ListenerCount(), 65u);
}

}  // namespace
}  // namespace hl
