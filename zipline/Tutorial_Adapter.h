#pragma once

#include "platform/core/Component.h"

// The side a tutorial zone asks the rider to lean to.
enum class Indication_enum : int { Left = 0, Right = 1 };

// Marks a tutorial zone's collider with the side it asks for; read by the rider's trigger handler.
class Tutorial_Adapter : public hl::Component {
public:
    Indication_enum indication = Indication_enum::Left;  // scene
};
