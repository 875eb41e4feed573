#pragma once
#include "platform/core/Engine.h"        // allowed
#include "rope/DynamicRope.h"            // allowed: what both mini-games ride
#include "character/RagdollSetup.h"      // allowed
#include "camera/CameraControll.h"       // allowed
#include "shell/flow/GameController.h"   // allowed
#include "slackline/WalkingPlayer.h"     // break: the mini-games never include each other
#include "content/scenes/World.h"        // break: content/ stands on the game, not under it
#include "tests/support/TestEngine.h"    // break: the game includes nothing of the tests
