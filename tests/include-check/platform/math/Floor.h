#pragma once
#include <cmath>                     // allowed
#include <glm/vec3.hpp>              // allowed
#include <nlohmann/json.hpp>         // break: math takes the standard library and GLM only
#include "platform/core/Object.h"    // break: math is the floor
