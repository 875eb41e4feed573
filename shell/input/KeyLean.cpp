/*
 * Merges keys and stick into one lean direction and scales it to a drag for the frame.
 */
#include "shell/input/KeyLean.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"

float KeyLean::Direction() noexcept {
    using hl::Input;
    using hl::Key;
    float direction = 0.0f;
    if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) direction -= 1.0f;
    if (Input::GetKey(Key::Right) || Input::GetKey(Key::D)) direction += 1.0f;
    // The right arrow with the stick at 0.5 sums to 1.5 and is cut to 1.
    return hl::Mathf::Clamp(direction + Input::Stick().x, -1.0f, 1.0f);
}

float KeyLean::DragThisFrame() noexcept { return Direction() * kPixelsPerSecond * hl::Time::DeltaTime(); }
