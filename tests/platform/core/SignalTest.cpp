/*
 * Checks a signal through its whole life: connecting component methods, emitting with arguments,
 * losing a target and disconnecting. Both listeners append their id to one shared vector, so its
 * contents show who was called and in what order.
 */
#include "platform/core/Signal.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// Records its handlers' calls in one shared order.
class Listener : public Component {
public:
    std::vector<int>* order = nullptr;
    int id = 0;
    Vec3 lastPos{0.0f};

    void Heard() { order->push_back(id); }
    void HeardAt(Vec3 pos) {
        lastPos = pos;
        order->push_back(id);
    }
};

TEST(SignalTest, HandlersRunInConnectionOrderWithTheArgumentsAndADeadTargetIsSkipped) {
    test::TestEngine engine;
    std::vector<int> order;
    // Room up front, so that the handlers' push_back cannot allocate while the counter runs below.
    order.reserve(8);
    auto* first = GameObject::Create("first")->AddComponent<Listener>();
    auto* second = GameObject::Create("second")->AddComponent<Listener>();
    first->order = second->order = &order;
    first->id = 1;
    second->id = 2;

    Signal<Vec3> hit;
    // Connected in the reverse of creation order, so 2 before 1 can only come from the connection
    // order.
    hit.Connect<&Listener::HeardAt>(second);
    hit.Connect<&Listener::HeardAt>(first);
    hit.Connect<&Listener::HeardAt>(static_cast<Listener*>(nullptr));  // nothing to connect
    EXPECT_EQ(hit.ConnectionCount(), 2u);
    {
        test::AllocationCounter counter;
        hit.Emit(Vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(counter.Count(), 0u) << "emitting never allocates";
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(first->lastPos, Vec3(1.0f, 2.0f, 3.0f));

    Destroy(&second->GetGameObject());
    // The tick lets the destroy take effect before the next emit.
    engine.Tick(0.1f);
    Signal<> done;
    done.Connect<&Listener::Heard>(first);
    hit.Emit(Vec3(0.0f));
    done.Emit();
    // 2 and 1 come from the first emit, then one 1 from hit and one from done.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 1, 1})) << "the destroyed listener is skipped";

    hit.DisconnectAll();
    hit.Emit(Vec3(0.0f));
    EXPECT_EQ(order.size(), 4u);
}

}  // namespace
}  // namespace hl
