#pragma once

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {

// How fog thickens with distance. The numbers are the ones scene data stores (0 is "none chosen").
enum class FogMode : int {
    Linear = 1,              // (end - d) / (end - start)
    Exponential = 2,         // e^(-density * d)
    ExponentialSquared = 3,  // e^(-(density * d)^2)
};

// What the background shows where no geometry is drawn (cameras with ClearMode::Sky).
enum class SkyMode {
    SolidColor,  // skyColor everywhere
    Gradient,    // skyHorizonColor at and below the horizon blending to skyColor straight up
};

namespace detail {
struct RenderSettingsState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    SkyMode skyMode = SkyMode::Gradient;
    Color skyColor{0.36f, 0.56f, 0.86f, 1.0f};
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1.0f};
};
}  // namespace detail

// The scene-wide look: fog, ambient light and sky. One set for the running program; a scene that
// wants its own look sets it when it is built (Reset() first gives the defaults).
//
// Fog is applied per fragment from its camera-space depth d (RenderSettings::FogFactor below):
//     colour = mix(fogColor, surfaceColour, FogFactor(d))
// so 1 is "no fog" and 0 is "all fog colour". The sky is not fogged.
class RenderSettings {
public:
    // --- fog ---
    [[nodiscard]] static bool Fog() noexcept { return s_.fog; }
    static void SetFog(bool enabled) noexcept { s_.fog = enabled; }
    [[nodiscard]] static const Color& FogColor() noexcept { return s_.fogColor; }
    static void SetFogColor(const Color& color) noexcept { s_.fogColor = color; }
    // A mode outside Linear..ExponentialSquared (such as 0, "none chosen") is kept as given and
    // draws no fog.
    [[nodiscard]] static FogMode GetFogMode() noexcept { return s_.fogMode; }
    static void SetFogMode(FogMode mode) noexcept { s_.fogMode = mode; }
    [[nodiscard]] static float FogDensity() noexcept { return s_.fogDensity; }
    static void SetFogDensity(float density) noexcept { s_.fogDensity = density; }
    [[nodiscard]] static float FogStartDistance() noexcept { return s_.fogStartDistance; }
    static void SetFogStartDistance(float distance) noexcept { s_.fogStartDistance = distance; }
    [[nodiscard]] static float FogEndDistance() noexcept { return s_.fogEndDistance; }
    static void SetFogEndDistance(float distance) noexcept { s_.fogEndDistance = distance; }

    // Fraction of the surface colour left at distance d, in [0, 1], for the given settings:
    //   Linear:             (end - d) / (end - start); with end <= start, 1 before end and 0 from it on
    //   Exponential:        e^(-density * d)
    //   ExponentialSquared: e^(-(density * d)^2)
    // A negative distance counts as 0; an unknown mode gives 1.
    [[nodiscard]] static float FogFactor(FogMode mode, float density, float start, float end, float distance) noexcept;
    // The same with the current settings; 1 while fog is off.
    [[nodiscard]] static float FogFactor(float distance) noexcept;

    // --- light ---
    [[nodiscard]] static const Color& AmbientLight() noexcept { return s_.ambientLight; }
    static void SetAmbientLight(const Color& color) noexcept { s_.ambientLight = color; }

    // --- sky ---
    [[nodiscard]] static SkyMode GetSkyMode() noexcept { return s_.skyMode; }
    static void SetSkyMode(SkyMode mode) noexcept { s_.skyMode = mode; }
    // The solid sky colour, and the colour straight up in gradient mode.
    [[nodiscard]] static const Color& SkyColor() noexcept { return s_.skyColor; }
    static void SetSkyColor(const Color& color) noexcept { s_.skyColor = color; }
    [[nodiscard]] static const Color& SkyHorizonColor() noexcept { return s_.skyHorizonColor; }
    static void SetSkyHorizonColor(const Color& color) noexcept { s_.skyHorizonColor = color; }
    // The sky seen along a world direction (need not be unit): in gradient mode the horizon colour
    // blends to the top colour with the sine of the elevation, held at the horizon colour below it.
    [[nodiscard]] static Color SkyColorAt(const Vec3& direction) noexcept;

    // Back to the defaults above.
    static void Reset() noexcept { s_ = detail::RenderSettingsState{}; }

private:
    static inline detail::RenderSettingsState s_{};
};

}  // namespace hl
