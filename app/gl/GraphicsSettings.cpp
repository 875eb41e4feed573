/*
 * Turns the text of graphics options into checked values and settles the choices that depend on
 * the machine. The parsers return nullopt for text they don't accept, leaving the fallback to the
 * caller. An automatic anti-aliasing mode is parsed as such and becomes definite only in
 * ResolveAntialiasing, which takes the kind of renderer as a flag.
 */
#include "app/gl/GraphicsSettings.h"

#include <algorithm>

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/math/FloatChars.h"

namespace app {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char may
        // hold beyond ASCII.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool Contains(std::string_view text, std::string_view word) noexcept {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (SameIgnoringCase(text.substr(i, word.size()), word)) return true;
    }
    return false;
}

}  // namespace

std::optional<Antialiasing> ParseAntialiasing(std::string_view text) noexcept {
    // Comparing against AntialiasingName keeps both directions in step: "MSAA" matches "msaa" and
    // gives Msaa. A new mode must join this list too.
    for (Antialiasing mode : {Antialiasing::Auto, Antialiasing::Msaa, Antialiasing::EdgeFilter, Antialiasing::None}) {
        if (SameIgnoringCase(text, AntialiasingName(mode))) return mode;
    }
    return std::nullopt;
}

const char* AntialiasingName(Antialiasing mode) noexcept {
    switch (mode) {
        case Antialiasing::Auto: return "auto";
        case Antialiasing::Msaa: return "msaa";
        case Antialiasing::EdgeFilter: return "edge";
        case Antialiasing::None: return "none";
    }
    return "auto";
}

bool IsSoftwareRenderer(std::string_view renderer) noexcept {
    // Matched anywhere in the string, since a renderer's name may carry more text around the word.
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "SwiftShader"}) {
        if (Contains(renderer, word)) return true;
    }
    return false;
}

Antialiasing ResolveAntialiasing(Antialiasing mode, bool softwareRenderer) noexcept {
    if (mode != Antialiasing::Auto) return mode;
    return softwareRenderer ? Antialiasing::EdgeFilter : Antialiasing::Msaa;
}

std::optional<float> ParseRenderScale(std::string_view text) noexcept {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = hl::FloatChars::Read(text.data(), end, value);
    // NaN compares false with both bounds below, so without the isfinite test it would pass as in
    // range.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    if (value < GraphicsSettings::kMinRenderScale || value > GraphicsSettings::kMaxRenderScale) return std::nullopt;
    return value;
}

// A count of 0 or less gives one thread.
int RasterThreadsFor(int cores) noexcept { return std::clamp(cores, 1, kMaxRasterThreads); }

std::optional<int> ParseRasterThreads(std::string_view text) noexcept {
    if (text == "auto") return kAutoRasterThreads;
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing text refuses the whole: "4x" stops at the x, short of end. Zero is accepted.
    if (ec != std::errc() || ptr != end || value < 0 || value > kMaxRasterThreads) return std::nullopt;
    return value;
}

}  // namespace app
