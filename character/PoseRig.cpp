/*
 * Resolves a character's part paths into an ordered list of transforms, and tells whether the list
 * has gaps.
 */
#include "character/PoseRig.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

bool PoseRig::Find(hl::Transform& character, std::span<const std::string_view> paths, int positionedParts) {
    root = &character;
    parts.clear();
    positioned = positionedParts;
    bool found = true;
    for (const std::string_view path : paths) {
        hl::Transform* part = character.Find(path);
        if (part == nullptr) {
            hl::Debug::LogError("PoseRig: \"" + character.GetGameObject().name + "\" has no part \"" + std::string(path) + "\"");
            found = false;
        }
        // A missing part still takes its place as null, so later indexes keep matching `paths`,
        // and the loop goes on to report the other missing ones too.
        parts.emplace_back(part);
    }
    return found;
}

bool PoseRig::Complete() const noexcept {
    if (!root) return false;
    for (const hl::Ref<hl::Transform>& part : parts) {
        if (!part) return false;
    }
    return true;
}
