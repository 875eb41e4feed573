// Every screen of the gameplay scene, drawn by the real binary and read back: pixel statistics of
// the buttons' colours, not exact images. Needs a display (the test script runs under Xvfb).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "app/desktop/DesktopRunner.h"
#include "content/assets/UiKit.h"
#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace {

struct Counted {
    const char* what;
    hl::Color color;
    int minPixels;
};

// Pixels within a small distance of the colour.
int CountNear(const std::vector<unsigned char>& rgba, const hl::Color& c) {
    const int r = static_cast<int>(std::lround(c.r * 255.0f)), g = static_cast<int>(std::lround(c.g * 255.0f)),
              b = static_cast<int>(std::lround(c.b * 255.0f));
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (std::abs(rgba[i] - r) <= 6 && std::abs(rgba[i + 1] - g) <= 6 && std::abs(rgba[i + 2] - b) <= 6) ++n;
    }
    return n;
}

TEST(MenuScreensTest, EveryScreenOfTheGameplaySceneRendersWithItsButtons) {
    if (!app::DesktopRunner::DisplayAvailable()) GTEST_SKIP() << "no display (run the suite under xvfb-run)";
    using namespace content::ui;
    struct Screen {
        const char* name;
        const char* script;
        std::vector<Counted> expected;
    };
    // A 65 px round button covers about 3300 pixels of its face colour; a 280 x 72 px one 18000.
    const Screen screens[] = {
        {"main menu", "", {{"Play", kButton, 12000}, {"Settings", kQuietButton, 1200}, {"coins", kGold, 500}}},
        {"settings", "0.5 click SettingsButton\n",
         {{"toggles", kGoodButton, 12000}, {"rate and close", kButton, 12000}, {"terms", kQuietButton, 10000}}},
        // F2 completes without a crossing: the first star alone is lit, beside the coin.
        {"level complete", "0.5 key f2\n0.6 keyup f2\n",
         {{"restart", kButton, 2500}, {"home", kQuietButton, 2500}, {"a star and the coin", kGold, 1800}, {"card", kPanel, 60000}}},
        {"level fail", "0.5 key f3\n0.6 keyup f3\n",
         {{"restart", kButton, 2500}, {"home", kQuietButton, 2500}, {"card", kPanel, 60000}}},
    };
    hl::test::TempDir dir;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const std::string script = dir.Write("s.script", s.script);
        const std::string file = dir.File("shot.png");
        const auto run = hl::test::RunHighline({"--fresh", "--seed", "1", "--scene", "2", "--development", "--seconds",
                                                "2.5", "--screen", "540x960", "--script", script, "--screenshot", file});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(data, nullptr);
        const std::vector<unsigned char> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        for (const Counted& c : s.expected) EXPECT_GE(CountNear(rgba, c.color), c.minPixels) << c.what;
    }
}

}  // namespace
