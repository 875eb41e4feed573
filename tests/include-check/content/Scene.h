#pragma once
#include "slackline/BalanceWalk_MiniGame.h"  // allowed: content/ stands on all of the game
#include "zipline/ZipLine_miniGame.h"        // allowed
#include "camera/CameraControll.h"           // allowed
