#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// The parts of a character a pose track follows, in track order: the root (its world pose), then
// its parts by path below the root (their local poses), those whose position moves first. A
// character and the ghost model built the same way find the same parts by the same paths.
struct PoseRig {
    hl::Ref<hl::Transform> root;
    std::vector<hl::Ref<hl::Transform>> parts;
    int positioned = 0;  // the first `positioned` parts carry their local position too

    // The parts of `root` at `paths` ("Hips", "Hips/Spine", "Rod"); false when one is missing.
    bool Find(hl::Transform& character, std::span<const std::string_view> paths, int positionedParts);
    [[nodiscard]] bool Complete() const noexcept;
};
