#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class DynamicRope;
class ZipLine_miniGame;

// Hangs hurdles on the line above it: on its first frame, and again whenever the controller recycles
// its line to the end of the chain (endless mode), it clears its old hurdles and makes one at each
// fraction of Position from the template that the controller's bag draws. It sits on the line's own
// object or below it. Each hurdle it hangs is traced:
//     {"ev":"spawn","obj":"Crate","on":"ZiplineLine2","at":0.56}
class SpawnHurrdles : public hl::Component {
public:
    hl::Ref<DynamicRope> LinkedRope;                 // the nearest line on this object or above, at each set-up
    std::vector<hl::Ref<hl::GameObject>> SpawnedList;  // the hurdles this spawner made (or the scene put here)
    std::vector<float> Position;                     // scene: fractions of the line (0 start, 1 end), one hurdle each
    hl::Ref<ZipLine_miniGame> controller;            // handed in by the scene's builder; passed on to the hurdles

    // Clears the old hurdles and hangs new ones, drawn from the controller's templates.
    void Setup();
    // Destroys every hurdle in SpawnedList and empties it.
    void Destroy();

    void Start() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};
