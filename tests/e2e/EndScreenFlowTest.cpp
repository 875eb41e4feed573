// The end screens' home and restart buttons through the real binary: each squashes as it is
// pressed and acts once, a moment later.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace {

using nlohmann::json;

TEST(EndScreenFlowTest, HomeAndRestartSquashThenLeaveOnceAfterThePress) {
    struct Case {
        const char* button;
        int scene;  // where the button leads: the mode menu or the gameplay scene again
    };
    const Case cases[] = {{"HomeButton", 1}, {"RestartButton", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        hl::test::TempDir dir;
        // F3 fails the run at once in development runs; the end buttons come 0.6 s after the screen.
        const std::vector<json> trace =
            hl::test::RunTraced(dir, {"--scene", "2", "--fresh", "--development", "--seconds", "3"},
                                std::string("0.5 click PlayButton\n1.0 key f3\n1.1 keyup f3\n2.0 click ") + c.button + "\n");
        double clicked = -1.0, pressed = -1.0;
        std::vector<json> scenes;
        for (const json& e : trace) {
            if (e["ev"] == "click" && e["obj"] == c.button) clicked = e["t"].get<double>();
            if (e["ev"] == "anim" && e["obj"] == c.button && e["state"] == "Pressed") pressed = e["t"].get<double>();
            if (e["ev"] == "scene" && clicked >= 0.0) scenes.push_back(e);
        }
        ASSERT_GE(clicked, 0.0) << "the button was not there to press";
        EXPECT_NEAR(pressed, clicked, 0.02);
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0]["index"], c.scene);
        EXPECT_NEAR(scenes[0]["t"].get<double>() - clicked, 0.3, 0.05);
    }
}

TEST(EndScreenFlowTest, TheDevelopmentEndKeysEndARunOnceWhileTheRiderOrWalkerWouldGoOn) {
    struct Case {
        const char* what;
        const char* ints;  // the stored mode and progress
        const char* key;
    };
    // The rider left alone meets a hurdle about 2 s after the ride starts, the tutorial walker
    // cannot fall and walks to the end: either used to end the run a second time.
    const Case cases[] = {
        {"zipline complete", R"("LevelId":1,"Tutorial":3)", "f2"},
        {"zipline fail", R"("LevelId":1,"Tutorial":3)", "f3"},
        {"slackline complete", "", "f2"},
        {"slackline fail", "", "f3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::test::TempDir dir;
        dir.Write("prefs.json", hl::test::AcceptedStore(c.ints));
        const std::string key = c.key;
        const std::vector<json> trace =
            hl::test::RunTraced(dir, {"--scene", "2", "--development", "--seconds", "80"},
                                "0.5 click PlayButton\n1.5 key " + key + "\n1.6 keyup " + key + "\n");
        int ends = 0;
        for (const json& e : trace) {
            if (e["ev"] == "show" && (e["obj"] == "LevelCompleteScreen" || e["obj"] == "LevelFailScreen")) ++ends;
            // Nothing touches anything once the run has ended, and leaving the run is no exit.
            if (e["ev"] == "trigger") {
                EXPECT_LT(e["t"].get<double>(), 1.5) << e.dump();
            }
        }
        EXPECT_EQ(ends, 1);
    }
}

}  // namespace
