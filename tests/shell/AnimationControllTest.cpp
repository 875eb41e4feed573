// Animated panels and buttons: the state they play, their delayed event, and what hiding them drops.

#include <gtest/gtest.h>

#include <string>

#include "content/assets/PanelMotion.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "shell/ui/AnimationControll.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

using Anim = AnimationControll::animTypes;
// Fifty frames make one second at this step. The delay checks below are counted in whole steps, so
// changing it moves their margins.
constexpr float kDt = 0.02f;

// What the delayed event reaches in these tests.
class HitCounter final : public hl::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // Bind and CallOperation take an operation's name, so the counter lists Hit in a table of its
    // own. That table is searched first, and a name it lacks goes on to the base class.
    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr hl::Operation kOps[] = {hl::Op<&HitCounter::Hit>("Hit")};
        if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
        return Component::FindOperation(name);
    }
};

// A button that carries the menus' panel motion, its delayed event counted.
struct PanelFixture {
    hl::test::TestEngine engine;
    hl::GameObject* panel = nullptr;
    hl::Button* button = nullptr;
    AnimationControll* control = nullptr;
    HitCounter* counter = nullptr;

    // With withAnimator false the panel gets the bare component and no panel motion. State()
    // dereferences the panel's Animator without a check, so use it only on a fixture built with
    // the motion.
    explicit PanelFixture(Anim anim, bool withAnimator = true) {
        hl::AnimationSystem::Install(engine);
        panel = hl::GameObject::Create("Panel");
        button = panel->AddComponent<hl::Button>();
        if (withAnimator) {
            control = content::ui::AddPanelMotion(panel, anim);
        } else {
            control = panel->AddComponent<AnimationControll>();
            control->Anim = anim;
        }
        // The counter sits on an object of its own, so hiding the panel leaves the receiver
        // active. A missing hit then comes from the control and not from a hidden receiver.
        counter = hl::GameObject::Create("Receiver")->AddComponent<HitCounter>();
        control->OnDelayClick.Bind(counter, "Hit");
        Frames(1);  // the first frame hooks the button
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so 0.26 s gives 13 frames even if
    // the float quotient falls just short of 13.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    [[nodiscard]] std::string State() const {
        const hl::AnimatorStateInfo info = panel->GetComponent<hl::Animator>()->GetCurrentStateInfo(0);
        return info.name != nullptr ? *info.name : "<none>";
    }
    [[nodiscard]] float ScaleX() const { return panel->GetTransform().LocalScale().x; }
};

TEST(AnimationControllTest, AClickPlaysTheNamedStateAndFiresTheDelayedEventOnceAfterItsDelay) {
    struct Case {
        Anim anim;
        float delay;  // < 0: the default
        const char* state;
    };
    const Case cases[] = {{Anim::Close, -1.0f, "Close"}, {Anim::Pressed, -1.0f, "Pressed"}, {Anim::Pressed, 0.7f, "Pressed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " delay " + std::to_string(c.delay));
        PanelFixture f(c.anim);
        if (c.delay >= 0.0f) f.control->delay = c.delay;
        const float delay = f.control->delay;
        if (c.delay < 0.0f) {
            EXPECT_FLOAT_EQ(delay, 0.3f);
        }
        EXPECT_EQ(f.State(), "Idle");

        f.button->Press();
        f.Frames(1);
        EXPECT_EQ(f.State(), c.state);
        // With the default 0.3 s, one frame plus 0.26 s makes 14 frames, or 0.28 s, and nothing
        // may have fired. Three more frames reach 0.34 s, past the delay. With 0.7 s the same
        // checks fall at 0.68 s and 0.74 s.
        f.Seconds(delay - 2.0f * kDt);
        EXPECT_EQ(f.counter->hits, 0) << "fired before its delay";
        f.Frames(3);
        EXPECT_EQ(f.counter->hits, 1);
        f.Seconds(2.0f);
        EXPECT_EQ(f.counter->hits, 1) << "fired again";
    }
}

TEST(AnimationControllTest, TheClosingPanelShrinksAndStaysSmallWhileAPressedButtonSpringsBack) {
    {
        PanelFixture press(Anim::Pressed);
        press.control->OnClick();
        // The press scale is sampled 35 % into the motion, where it has to be near kPressScale. A
        // second later the state must have returned to Idle by itself.
        press.Seconds(content::ui::kPressSeconds * 0.35f);
        EXPECT_NEAR(press.ScaleX(), content::ui::kPressScale, 0.02f);
        press.Seconds(1.0f);
        EXPECT_EQ(press.State(), "Idle");
        EXPECT_FLOAT_EQ(press.ScaleX(), 1.0f);
    }
    PanelFixture close(Anim::Close);
    close.control->OnClick();
    // Three frames are 0.06 s. A scale strictly between full and closed shows that the panel
    // shrinks gradually and does not jump.
    close.Frames(3);
    EXPECT_LT(close.ScaleX(), 1.0f);
    EXPECT_GT(close.ScaleX(), content::ui::kCloseScale);
    close.Seconds(1.0f);
    EXPECT_NEAR(close.ScaleX(), content::ui::kCloseScale, 1e-4f);

    // Shown again, the closed panel starts over at its full size.
    close.panel->SetActive(false);
    close.panel->SetActive(true);
    close.Frames(1);
    EXPECT_EQ(close.State(), "Idle");
    EXPECT_FLOAT_EQ(close.ScaleX(), 1.0f);
}

TEST(AnimationControllTest, HidingThePanelOrPlayingOnlyNeverFiresTheEvent) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and work on the
        // fixture passed in.
        void (*act)(PanelFixture&);
        const char* stateAfter;  // shown again, the animator starts over
    };
    const Case cases[] = {
        {"hidden within the delay, shown again",
         [](PanelFixture& f) {
             // 0.1 s is five frames of the default 0.3 s delay, so the event is still pending when
             // the panel is hidden.
             f.control->OnClick();
             f.Seconds(0.1f);
             f.panel->SetActive(false);
             f.Seconds(0.1f);
             f.panel->SetActive(true);
         },
         "Idle"},
        {"component disabled within the delay",
         [](PanelFixture& f) {
             // Only the control is switched off here. The animator keeps running, so the state
             // stays Close while the pending event is dropped.
             f.control->OnClick();
             f.Seconds(0.1f);
             f.control->SetEnabled(false);
         },
         "Close"},
        {"CloseOnly", [](PanelFixture& f) { f.control->CloseOnly(); }, "Close"},
        {"by name, CloseOnly", [](PanelFixture& f) { f.control->CallOperation("CloseOnly"); }, "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture f(Anim::Close);
        c.act(f);
        f.Frames(1);
        EXPECT_EQ(f.State(), c.stateAfter);
        // Two seconds are far beyond the 0.3 s delay, so an event that was merely postponed would
        // show up as a hit.
        f.Seconds(2.0f);
        EXPECT_EQ(f.counter->hits, 0);
    }

}

// One hit is the only right count: none would mean that the drop also blocked the later click, and
// two that the dropped click survived the hiding.
TEST(AnimationControllTest, AClickAfterADroppedOneFiresAsUsual) {
    PanelFixture f(Anim::Pressed);
    f.control->OnClick();
    f.panel->SetActive(false);
    f.panel->SetActive(true);
    f.control->CallOperation("OnClick");
    f.Seconds(1.0f);
    EXPECT_EQ(f.counter->hits, 1);
}

TEST(AnimationControllTest, WithoutAnAnimatorTheClickStillActsAndTheFaultIsLoggedOnce) {
    // The capture exists before the fixture, so a warning logged during the fixture's first frame
    // would be counted too.
    hl::test::TraceCapture trace;
    PanelFixture f(Anim::Pressed, false);
    f.button->Press();
    // One second outlasts the default delay, so the first event has fired before the second press.
    f.Seconds(1.0f);
    f.button->Press();
    f.Seconds(1.0f);
    EXPECT_EQ(f.counter->hits, 2);
    int warnings = 0;
    for (const auto& e : trace.Events("log")) {
        const std::string text = e.value("text", "");
        // An entry counts when it starts with the warning prefix and names both the object and the
        // state. The bool adds 0 or 1, and an entry without text adds 0.
        warnings += text.find("warning: ") == 0 && text.find("'Panel'") != std::string::npos &&
                    text.find("\"Pressed\"") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
