#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

using Log = std::vector<std::string>;
constexpr float kDt = 1.0f / 60.0f;

// Writes every frame hook it hears, prefixed by its label, to a shared log.
class RecordingSystem final : public EngineSystem {
public:
    RecordingSystem(Log& log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnInput() override { Note("OnInput"); }
    void OnFrameStart() override { Note("OnFrameStart"); }
    void OnFixedStep(float /*step*/) override { Note("OnFixedStep"); }
    void OnAnimate() override { Note("OnAnimate"); }
    void OnBeforeGui() override { Note("OnBeforeGui"); }
    void OnEndOfFrame() override { Note("OnEndOfFrame"); }
    void OnFrameDone() override { Note("OnFrameDone"); }
    void OnSceneUnloading() override { Note("OnSceneUnloading"); }
    void OnShutdown() override { Note("OnShutdown"); }

private:
    void Note(const char* what) { log_.push_back(label_ + "." + what); }
    Log& log_;
    std::string label_;
};

// Each hook runs for every system before the frame goes on to the next point: all input steps come
// before any frame start (the UI reads the frame's pointer events there), and all ends of frame
// before any frame-done step (where the preference store is written).
TEST(EngineSystemTest, HooksRunAtTheirPointInTheFrameForEverySystemBeforeTheNextPoint) {
    Log log;
    RecordingSystem a(log, "a");
    RecordingSystem b(log, "b");
    test::TestEngine engine;
    engine.AddSystem(&a);
    engine.AddSystem(&b);
    GameObject::Create("c")->AddComponent<test::Recorder>(&log, "c");
    log.clear();
    Time::SetFixedDeltaTime(kDt);  // one fixed step per frame
    engine.Tick(kDt);
    EXPECT_EQ(log, (Log{"a.OnInput", "b.OnInput", "a.OnFrameStart", "b.OnFrameStart", "a.OnFixedStep",
                        "b.OnFixedStep", "c.Start", "c.Update", "a.OnAnimate", "b.OnAnimate", "c.LateUpdate",
                        "a.OnBeforeGui", "b.OnBeforeGui", "a.OnEndOfFrame", "b.OnEndOfFrame", "a.OnFrameDone",
                        "b.OnFrameDone"}));
    log.clear();
    engine.Shutdown();
    // The objects go first, so what their OnDisable and OnDestroy change is still saved.
    EXPECT_EQ(log, (Log{"c.OnDisable", "c.OnDestroy", "a.OnShutdown", "b.OnShutdown"}));
}

}  // namespace
}  // namespace hl
