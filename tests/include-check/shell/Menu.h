#pragma once
#include "platform/core/Engine.h"    // allowed
#include "app/run/Session.h"             // break: the game includes nothing of app/
