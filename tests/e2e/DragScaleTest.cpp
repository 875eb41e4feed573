// End to end through the headless runner: a drag leans by the share of the screen it crosses, not
// by its pixels. A third of the shorter side is a full lean in both mini-games, on a small window,
// on a phone-sized screen and on its side; held lean keys lean alike on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::AcceptedStore;
using hl::test::All;
using hl::test::RunTraced;
using hl::test::T;
using hl::test::TempDir;
using nlohmann::json;

struct Screen {
    int width, height;
};

struct Input {
    const char* name;
    double share;       // of the shorter side, dragged right (0: the right arrow key instead)
    double keySeconds;  // how long the key is held
    double lean;        // the raw lean a drag gives (a key's is compared across the screens)
};

// Started straight into the gameplay scene: Play at 6 s, the drag once the run is going. The
// slackline keeps its tutorial, where the walker cannot fall; the zipline's is behind.
struct Game {
    const char* name;
    const char* remote;
    const char* ints;
    double dragAt;
};

const Game kGames[] = {
    {"slackline", R"({"Senario": "SlackLine"})", "", 12.0},
    {"zipline", R"({"Senario": "Zipline"})", R"("Tutorial":5)", 7.0},
};
const Screen kScreens[] = {{540, 960}, {1080, 1920}, {960, 540}};
const Input kInputs[] = {
    {"a third of the shorter side", 1.0 / 3.0, 0.0, 1.0},
    {"a quarter of it", 0.25, 0.0, 0.75},
    {"the right arrow held half a second", 0.0, 0.5, 0.0},
};

// The raw lean before the input (the last probe before `from`) and after it (the first at `to`).
struct Leans {
    double before = 0.0, after = 0.0;
};
Leans LeanAround(const std::vector<json>& trace, double from, double to) {
    double before = 0.0, after = 0.0;
    bool found = false;
    for (const json& e : All(trace, "state")) {
        if (T(e) < from) before = e["timer"].get<double>();
        if (T(e) >= to && !found) {
            after = e["timer"].get<double>();
            found = true;
        }
    }
    EXPECT_TRUE(found);
    return {before, after};
}

TEST(DragScaleTest, TheSameShareOfAnyScreenLeansTheSameInBothMiniGames) {
    for (const Game& game : kGames) {
        std::vector<double> keyLeans;
        for (const Screen& screen : kScreens) {
            for (const Input& input : kInputs) {
                SCOPED_TRACE(std::string(game.name) + " " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ": " + input.name);
                TempDir dir;
                dir.Write("prefs.json", AcceptedStore(game.ints));
                const double at = game.dragAt;
                std::string script = "6.0 click PlayButton\n";
                double ends = at;
                if (input.share > 0.0) {
                    // Six moves over a tenth of a second, the finger then held still.
                    const double shorter = std::min(screen.width, screen.height);
                    const double x0 = screen.width * 0.3;
                    const double y = screen.height * 0.5;
                    script += std::to_string(at) + " press " + std::to_string(x0) + " " + std::to_string(y) + " 0\n";
                    for (int i = 1; i <= 6; ++i) {
                        script += std::to_string(at + 0.0167 * i) + " move " +
                                  std::to_string(x0 + shorter * input.share * i / 6.0) + " " + std::to_string(y) + " 0\n";
                    }
                    ends = at + 0.12;
                    script += std::to_string(at + 2.0) + " release 0\n";
                } else {
                    script += std::to_string(at) + " key right\n";
                    ends = at + input.keySeconds;
                    script += std::to_string(ends) + " keyup right\n";
                }
                const std::vector<json> trace =
                    RunTraced(dir,
                              {"--remote-config", dir.Write("remote.json", game.remote), "--screen",
                               std::to_string(screen.width) + "x" + std::to_string(screen.height), "--seconds",
                               std::to_string(at + 3.0)},
                              script);
                // A drag is read with the finger still down; a key in the frame it is let go.
                const Leans lean = LeanAround(trace, at, input.share > 0.0 ? ends + 0.05 : ends - 0.02);
                if (input.share > 0.0) {
                    // Within what the drift moves in the few frames between the probes; a full lean
                    // is as far as the lean goes.
                    EXPECT_NEAR(lean.after, std::min(lean.before + input.lean, 1.0), 0.08);
                } else {
                    EXPECT_GT(lean.after - lean.before, 0.4);
                    keyLeans.push_back(lean.after - lean.before);
                }
            }
        }
        for (const double lean : keyLeans) EXPECT_NEAR(lean, keyLeans.front(), 0.02) << game.name << ": keys alike everywhere";
    }
}

}  // namespace
