#pragma once

#include <string_view>

#include "platform/core/Engine.h"

// Holds an object back for a while each time its own object appears: the object is hidden at once
// and shown again `time` seconds (game time) later. With `onlyOnLevel` set it holds only while that
// level is the one played (GameData.LevelId), and leaves the object alone otherwise.
class EnableLater : public hl::Component {
public:
    static constexpr int kEveryLevel = -1;

    hl::Ref<hl::GameObject> obj;     // the object to hold back
    float time = 0.0f;               // seconds it stays hidden
    int onlyOnLevel = kEveryLevel;   // the level it holds on, or every level

    void OnEnable() override;
    // The delayed step: shows obj again.
    void Show();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
