/*
 * Checks that a type's callback mask holds bits only for what it overrides: 0 with no override,
 * and the single bit 1 << Callback::Update when only Update is overridden.
 */
#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include "tests/support/Recorder.h"

namespace hl {
namespace {

using test::Recorder;

TEST(ComponentTest, OnlyOverridersAreVisited) {
    struct Quiet : Component {};
    struct Busy : Component {
        void Update() override {}
    };
    EXPECT_EQ(detail::CallbackMaskOf<Quiet>(), 0);
    EXPECT_EQ(detail::CallbackMaskOf<Busy>(), 1u << static_cast<unsigned>(Callback::Update));
    EXPECT_NE(detail::CallbackMaskOf<Recorder>() & (1u << static_cast<unsigned>(Callback::LateUpdate)), 0);
}

}  // namespace
}  // namespace hl
