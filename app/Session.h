#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

namespace app {

// One run of the game: the engine with the game's scenes, the trace, the preference store and the
// input script. The headless runner and the desktop front-end both drive one.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sets everything up and loads the first scene; returns an error message, empty on success.
    std::string Begin(const RunOptions& options);
    // Feeds the script actions that are due, then runs one frame.
    void Frame(float dt);
    // Tears the run down; false when the trace could not be written whole.
    bool End();

    [[nodiscard]] bool QuitRequested() const noexcept;
    // With --autoplay: the run has ended and its end screen has been watched.
    [[nodiscard]] bool AutoplayDone() const noexcept { return autoplay_ && autoplay_->Done(); }
    // Frames to run for --frames or --seconds, or `defaultSeconds` when neither is given.
    [[nodiscard]] static long long FrameBudget(const RunOptions& options, double defaultSeconds) noexcept;
    [[nodiscard]] hl::Engine& GetEngine() noexcept { return *engine_; }
    [[nodiscard]] double RunTime() const noexcept { return runTime_; }

private:
    void Deliver(const hl::ScriptAction& action);

    std::unique_ptr<hl::Engine> engine_;
    std::unique_ptr<Autoplay> autoplay_;
    std::vector<hl::ScriptAction> script_;
    std::size_t nextAction_ = 0;
    double runTime_ = 0.0;  // unscaled time the runner has advanced
    bool ended_ = false;
};

}  // namespace app
