/*
 * Scales velocity by frame time: 2 units per second over 0.02 s moves 0.04.
 */
#include "shell/flow/Movement.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Movement::Update() {
    hl::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + movementVector * hl::Time::DeltaTime());
}
