#pragma once

#include <string_view>

#include "platform/core/Engine.h"

// The mode menu: plays its music, stores the chosen level and loads the gameplay scene 1 s after
// a mode button.
class ModeSelection : public hl::Component {
public:
    static constexpr float kLoadDelay = 1.0f;  // seconds

    hl::Ref<hl::GameObject> LoadingObj;  // shown while the next scene is about to load

    void Start() override;

    // --- buttons ---
    // LevelId is the 1-based mode number: 1 slackline, 2 zipline.
    void NextScene(int LevelId);
    void MoveToNext();

    // Loads the scene after this one (the gameplay scene).
    void delay();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
