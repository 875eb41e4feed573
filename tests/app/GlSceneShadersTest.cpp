#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/gl/GlSceneShaders.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ViewList.h"

namespace {

using app::GlSceneShaders;

// The fog line the renderer is given for a mode and its settings (as GlSceneRenderer draws with it).
hl::ViewList::FogLine LineFor(hl::FogMode mode, float density, float start, float end) {
    hl::RenderSettings::SetFog(true);
    hl::RenderSettings::SetFogMode(mode);
    hl::RenderSettings::SetFogDensity(density);
    hl::RenderSettings::SetFogStartDistance(start);
    hl::RenderSettings::SetFogEndDistance(end);
    return hl::ViewList::CurrentFog();
}

// The largest gap between the fog factor at each depth along an edge of `length` starting at
// `from` and the factor interpolated between the edge's two ends (a triangle's fog drawn from its
// corners is such an interpolation, whatever way the triangle faces).
float LargestGap(hl::FogMode mode, float density, float start, float end, float from, float length) {
    const auto factor = [&](float depth) { return hl::RenderSettings::FogFactor(mode, density, start, end, depth); };
    const float a = factor(from), b = factor(from + length);
    float gap = 0.0f;
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) / 200.0f;
        gap = std::max(gap, std::fabs(factor(from + t * length) - (a + t * (b - a))));
    }
    return gap;
}

TEST(GlSceneShadersTest, FogAtTheCornersOfTheLongestEdgeAllowedStaysWithinItsErrorAtEveryDepth) {
    struct Case {
        const char* name;
        hl::FogMode mode;
        float density, start, end;
    };
    const Case cases[] = {
        {"exponential squared, the slackline's", hl::FogMode::ExponentialSquared, 0.0075f, 0.0f, 0.0f},
        {"exponential squared, thick", hl::FogMode::ExponentialSquared, 0.05f, 0.0f, 0.0f},
        {"exponential", hl::FogMode::Exponential, 0.02f, 0.0f, 0.0f},
        {"linear", hl::FogMode::Linear, 0.0f, 20.0f, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hl::ViewList::FogLine line = LineFor(c.mode, c.density, c.start, c.end);
        const float edge = GlSceneShaders::LongestEdgeForVertexFog(line.mode, line.slope);
        ASSERT_TRUE(std::isfinite(edge));
        ASSERT_GT(edge, 0.0f);
        float worst = 0.0f;
        for (float from = 0.0f; from < 4.0f * (c.end + 1.0f / std::max(c.density, 1e-3f)); from += edge / 16.0f) {
            worst = std::max(worst, LargestGap(c.mode, c.density, c.start, c.end, from, edge));
        }
        EXPECT_LE(worst, GlSceneShaders::kVertexFogError * 1.01f);
        // And the bound is not needlessly tight: an edge half again as long somewhere strays beyond it.
        float longer = 0.0f;
        for (float from = 0.0f; from < 4.0f * (c.end + 1.0f / std::max(c.density, 1e-3f)); from += edge / 16.0f) {
            longer = std::max(longer, LargestGap(c.mode, c.density, c.start, c.end, from, 1.5f * edge));
        }
        EXPECT_GT(longer, GlSceneShaders::kVertexFogError);
    }
    hl::RenderSettings::SetFog(false);
    EXPECT_EQ(GlSceneShaders::LongestEdgeForVertexFog(0, 0.0f), GlSceneShaders::kUnlimited) << "without fog any edge will do";
}

}  // namespace
