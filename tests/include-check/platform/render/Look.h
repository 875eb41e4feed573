#pragma once
#include "shell/flow/GameController.h"    // break: the engine includes nothing of the game
#include "Mesh.h"                    // break: an include names its room
#include <platform/core/Object.h>    // break: engine headers are included with quotes
