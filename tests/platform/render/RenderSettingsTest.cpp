/*
 * Checks the fog and sky formulas held by the global render settings. FogFactor comes in two
 * forms: one takes all its values as arguments and is tested by table, the other takes only a
 * distance and reads the current settings, including the fog switch. A factor of 1 means no fog
 * and 0 full fog. The sky colour depends on the look direction and the sky mode.
 */
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

class RenderSettingsTest : public ::testing::Test {
protected:
    // The settings are static, so they are reset on both sides of a test: earlier changes do not
    // reach it and its own do not leak out.
    RenderSettingsTest() { RenderSettings::Reset(); }
    ~RenderSettingsTest() override { RenderSettings::Reset(); }
};

TEST_F(RenderSettingsTest, FogFactorFollowsTheThreeFalloffs) {
    struct Case {
        FogMode mode;
        float density, start, end, distance, expected;
    };
    // Linear fog is (end - distance) / (end - start), so 30 gives 20 / 40 = 0.5. The exponential
    // modes use density x distance: 0.05 x 30 = 1.5 gives e^-1.5, and squared e^-2.25. A density
    // that is negative or not a number gives no fog.
    const Case cases[] = {
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 0.0f, 1.0f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 10.0f, 1.0f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 30.0f, 0.5f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 40.0f, 0.25f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 50.0f, 0.0f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 500.0f, 0.0f},
        {FogMode::Linear, 0.0f, 20.0f, 20.0f, 19.0f, 1.0f},  // start == end: a wall of fog, no division by zero
        {FogMode::Linear, 0.0f, 20.0f, 20.0f, 20.0f, 0.0f},
        {FogMode::Exponential, 0.1f, 0.0f, 0.0f, 0.0f, 1.0f},
        {FogMode::Exponential, 0.1f, 0.0f, 0.0f, 10.0f, std::exp(-1.0f)},
        {FogMode::Exponential, 0.05f, 0.0f, 0.0f, 30.0f, std::exp(-1.5f)},
        {FogMode::ExponentialSquared, 0.1f, 0.0f, 0.0f, 10.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 0.05f, 0.0f, 0.0f, 30.0f, std::exp(-2.25f)},
        {FogMode::ExponentialSquared, 0.0f, 0.0f, 0.0f, 1e6f, 1.0f},
        {FogMode::Exponential, 0.1f, 0.0f, 0.0f, -5.0f, 1.0f},   // behind the eye counts as 0
        {FogMode::Exponential, -0.1f, 0.0f, 0.0f, 10.0f, 1.0f},  // a negative density never brightens
        {FogMode::Exponential, NAN, 0.0f, 0.0f, 10.0f, 1.0f},
        {static_cast<FogMode>(0), 0.1f, 0.0f, 10.0f, 5.0f, 1.0f},  // no mode chosen: no fog
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RenderSettings::FogFactor(c.mode, c.density, c.start, c.end, c.distance), c.expected, 1e-6f)
            << "mode " << static_cast<int>(c.mode) << " density " << c.density << " distance " << c.distance;
    }
}

TEST_F(RenderSettingsTest, TheCurrentFogAppliesOnlyWhileFogIsOn) {
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(0.0f);
    RenderSettings::SetFogEndDistance(100.0f);
    // The range is set but fog is still off, so the factor stays 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), 1.0f);
    RenderSettings::SetFog(true);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), 0.5f);
    RenderSettings::SetFogMode(FogMode::Exponential);
    RenderSettings::SetFogDensity(0.02f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), std::exp(-1.0f));

    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::ExponentialSquared);
}

TEST_F(RenderSettingsTest, TheSkyBlendsFromTheHorizonUpward) {
    const Color top{0.0f, 0.0f, 1.0f, 1.0f}, horizon{1.0f, 1.0f, 1.0f, 1.0f};
    RenderSettings::SetSkyColor(top);
    RenderSettings::SetSkyHorizonColor(horizon);
    RenderSettings::SetSkyMode(SkyMode::Gradient);
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(0.0f, 5.0f, 0.0f)), top);
    // Height is what counts, not length or compass direction: a level vector gives the horizon
    // colour, and so does one pointing below it.
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(1.0f, 0.0f, 1.0f)), horizon);
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(0.0f, -1.0f, 1.0f)), horizon);
    // At 30 degrees the height is sin 30 = 0.5, so the blend is halfway: red falls from 1 to 0.5,
    // while blue is 1 in both colours.
    const Color thirty = RenderSettings::SkyColorAt(Vec3(0.0f, std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))));
    EXPECT_NEAR(thirty.r, 0.5f, 1e-5f);
    EXPECT_NEAR(thirty.b, 1.0f, 1e-5f);

    RenderSettings::SetSkyMode(SkyMode::SolidColor);
    // A solid sky uses the sky colour everywhere; the gradient would give the horizon colour for
    // this level direction.
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(1.0f, 0.0f, 0.0f)), top);
}

}  // namespace
}  // namespace hl
