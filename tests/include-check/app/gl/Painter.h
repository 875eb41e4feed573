#pragma once
#include "app/gl/GlApi.h"                // allowed
#include "platform/ui/UiSystem.h"        // allowed
#include <imgui.h>                       // allowed
#include <SDL.h>                         // break: the GL room includes nothing of SDL
#include "app/desktop/DesktopWindow.h"   // break: nor of a host's room
#include "app/run/Session.h"             // break: the renderer knows no run
#include "slackline/WalkingPlayer.h"     // break: the renderer draws the engine's model, not the game
