/*
 * Checks that a controller's Validate reports wiring mistakes in words that point at the culprit,
 * and returns an empty string for a sound controller. Each table row builds one small faulty
 * controller and names a piece of the message it must produce.
 */
#include "platform/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include "tests/platform/animation/AnimationTestRig.h"

namespace hl {
namespace {

using test::WalkerController;

TEST(AnimatorControllerTest, ValidateNamesEachWiringFault) {
    struct Case {
        const char* what;
        void (*build)(AnimatorController&);
        // Searched for as a part of the message, so the wording around it is free to change.
        const char* fault;
    };
    const Case cases[] = {
        {"no layers", [](AnimatorController&) {}, "no layers"},
        {"a layer without states", [](AnimatorController& c) { c.AddLayer("Empty"); }, "layer \"Empty\" has no states"},
        {"a missing destination", [](AnimatorController& c) { c.AddLayer("L").AddState("A").AddTransition("B").ExitTime(1.0f); },
         "leads to a state that does not exist"},
        {"a missing parameter", [](AnimatorController& c) { c.AddLayer("L").AddState("A").AddTransition("A").If("Ghost"); },
         "\"Ghost\", which does not exist"},
        {"neither conditions nor exit time", [](AnimatorController& c) { c.AddLayer("L").AddState("A").AddTransition("A"); },
         "neither conditions nor an exit time"},
        {"a condition of the wrong kind",
         [](AnimatorController& c) {
             // The transition leads from A back to A, so its destination exists and the kind of
             // the parameter is what is left to complain about.
             c.AddFloat("Speed");
             c.AddLayer("L").AddState("A").AddTransition("A").If("Speed");
         },
         "If does not suit the float \"Speed\""},
        {"a trigger tested for clear",
         [](AnimatorController& c) {
             c.AddTrigger("Go");
             c.AddLayer("L").AddState("A").AddTransition("A").IfNot("Go");
         },
         "IfNot does not suit the trigger \"Go\""},
        {"a duplicate parameter", [](AnimatorController& c) { c.AddBool("X").AddInt("X").AddLayer("L").AddState("A"); },
         "parameter \"X\" is declared twice"},
        {"a duplicate state",
         [](AnimatorController& c) {
             // AddState returns the state and not the layer, so the layer is kept by reference to
             // add a second one.
             AnimatorLayer& l = c.AddLayer("L");
             l.AddState("A");
             l.AddState("A");
         },
         "state \"A\" is declared twice"},
        {"a missing default state", [](AnimatorController& c) { c.AddLayer("L").SetDefaultState("Z").AddState("A"); },
         "default state \"Z\" does not exist"},
    };
    for (const Case& k : cases) {
        // A fresh controller for each row, so one row's fault cannot satisfy the next.
        AnimatorController c("C");
        k.build(c);
        EXPECT_NE(c.Validate().find(k.fault), std::string::npos) << k.what << ": " << c.Validate();
    }
    // This one includes a transition with an exit time and no condition, which must pass.
    EXPECT_EQ(WalkerController()->Validate(), "");
}

}  // namespace
}  // namespace hl
