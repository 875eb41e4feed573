#pragma once

#include <cstdint>
#include <string_view>

// The kinds of sound the game asks for; the values are part of the scene data.
enum class SoundType : std::int32_t {
    BtnClick = 0,
    Finish = 1,
    Fail = 2,
    GlassCrash = 3,
    PlayerFalling = 4,
    Wind = 5,
    MM = 6,  // mode-menu music
    BG = 7,  // gameplay music
    BoostPick = 8,
    ZiplineDrag = 9,
    LeftFoot = 10,
    RightFoot = 11,
    Cheer = 12,  // the crowd at the slackline's finish
    BirdLanding = 13,    // the bird settling on the rod's end
    HurdleSmash = 14,    // a hurdle smashed while a boost runs
    ZiplineFinish = 15,  // the rider braking onto the finish deck
    Impact = 16,         // the zipline rider hitting a hurdle
};

inline constexpr int kSoundTypeCount = 17;

// The enumerator's name ("BtnClick"), as the trace writes it; "?" for a value outside the enumeration.
[[nodiscard]] constexpr std::string_view SoundTypeName(SoundType type) noexcept {
    constexpr std::string_view kNames[kSoundTypeCount] = {
        "BtnClick", "Finish", "Fail",      "GlassCrash",  "PlayerFalling", "Wind",
        "MM",       "BG",     "BoostPick", "ZiplineDrag", "LeftFoot",      "RightFoot", "Cheer",
        "BirdLanding", "HurdleSmash", "ZiplineFinish", "Impact"};
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < kSoundTypeCount ? kNames[index] : std::string_view("?");
}
