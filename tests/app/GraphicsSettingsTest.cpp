/*
 * Checks how the graphics options are read from text and how automatic choices are settled. The
 * parsers return no value for text they refuse, so a bad option cannot pass for a default. The
 * automatic antialiasing mode is resolved from the renderer's name, and the rasteriser's thread
 * count from the number of cores.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/gl/GraphicsSettings.h"

namespace app {
namespace {

TEST(GraphicsSettingsTest, ModesAreReadByNameInAnyCaseAndNothingElseIsTakenForOne) {
    struct Case {
        const char* text;
        std::optional<Antialiasing> mode;
    };
    // The whole text has to match: a trailing space or a bare sample count is refused, while upper
    // and lower case are treated alike.
    const Case cases[] = {{"auto", Antialiasing::Auto}, {"MSAA", Antialiasing::Msaa}, {"Edge", Antialiasing::EdgeFilter},
                          {"none", Antialiasing::None}, {"", std::nullopt},          {"fxaa", std::nullopt},
                          {"edge ", std::nullopt},      {"4", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseAntialiasing(c.text), c.mode) << '"' << c.text << '"';
        // Each mode's printed name must read back as the same mode, so the names and the parser
        // have to be changed together.
        if (c.mode) {
            EXPECT_EQ(ParseAntialiasing(AntialiasingName(*c.mode)), c.mode);
        }
    }
}

TEST(GraphicsSettingsTest, AutoPicksTheEdgeFilterForSoftwareRenderersAndMultisamplingForGpus) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The Radeon's name mentions LLVM just as llvmpipe's does, and Mesa appears on both sides.
    // Neither word alone may mark a renderer as software.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                          {"softpipe", true},
                          {"Mesa X11 swrast", true},
                          {"Software Rasterizer", true},
                          {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                          {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
        EXPECT_EQ(ResolveAntialiasing(Antialiasing::Auto, IsSoftwareRenderer(c.renderer)),
                  c.software ? Antialiasing::EdgeFilter : Antialiasing::Msaa)
            << c.renderer;
    }
    // A definite choice stands whatever the renderer.
    for (Antialiasing mode : {Antialiasing::Msaa, Antialiasing::EdgeFilter, Antialiasing::None}) {
        EXPECT_EQ(ResolveAntialiasing(mode, true), mode);
        EXPECT_EQ(ResolveAntialiasing(mode, false), mode);
    }
}

TEST(GraphicsSettingsTest, RenderScalesOutsideAQuarterToOneAreRefused) {
    struct Case {
        const char* text;
        std::optional<float> scale;
    };
    // Both ends of the range are allowed. NaN needs care because every ordered comparison with it
    // is false, and "0.5x" is refused for the text left over after a valid number. The accepted
    // scales are exact in binary, so comparing them for equality is sound.
    const Case cases[] = {{"1", 1.0f},          {"0.75", 0.75f},        {"0.25", 0.25f},       {"0.2", std::nullopt},
                          {"1.5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"0.5x", std::nullopt},
                          {"", std::nullopt},    {"-1", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ParseRenderScale(c.text), c.scale) << '"' << c.text << '"';
}

// A rasteriser thread for each core the process may use, never fewer than one nor more than the cap.
TEST(GraphicsSettingsTest, TheRasteriserGetsAThreadForEachCoreTheProcessMayUseWithinOneToTheCap) {
    // No known cores still gives one thread, and 9 cores are cut to 8. The last row ties that cap
    // to the constant.
    const struct {
        int cores;
        int threads;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {8, 8}, {9, 8}, {64, kMaxRasterThreads}};
    for (const auto& c : cases) EXPECT_EQ(RasterThreadsFor(c.cores), c.threads) << c.cores << " cores";
    // This is a marker for a later choice, distinct from any count a user can type.
    EXPECT_EQ(ParseRasterThreads("auto"), kAutoRasterThreads);
    // Zero can only be asked for by hand: the automatic count above never goes below one.
    EXPECT_EQ(ParseRasterThreads("0"), 0) << "drawing on the game's own thread";
    EXPECT_EQ(ParseRasterThreads("8"), 8);
    // 9 is the first count beyond the cap. Fractions and words that merely begin like "auto" are
    // refused too.
    for (const char* bad : {"9", "-1", "", "1.5", "two", "AUTO1"}) EXPECT_EQ(ParseRasterThreads(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
}  // namespace app
