#pragma once
#include <vector>                    // allowed
#include "platform/core/Object.h"    // allowed: its own room
#include "platform/math/Math.h"      // allowed
#include "platform/input/Input.h"    // break: the core stands on math only
// #include "platform/render/Mesh.h" (a comment, not an include)
