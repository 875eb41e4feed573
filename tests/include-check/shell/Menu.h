#pragma once
#include "platform/core/Engine.h"    // allowed
#include "shell/flow/GameData.h"     // allowed: its own folder
#include "app/run/Session.h"             // break: the game includes nothing of app/
#include "zipline/ZipLine_miniGame.h"    // break: shell/ stands on platform/ only (no mini-game)
#include "slackline/SlackLine_Adapter.h" // break: nor the other mini-game's adapter
#include "camera/CameraControll.h"       // break: nor the camera, which stands on it
