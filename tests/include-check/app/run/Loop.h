#pragma once
#include "app/gl/GraphicsSettings.h"     // allowed: the settings type
#include "shell/flow/GameController.h"   // allowed
#include <SDL2/SDL_events.h>             // break: the run includes nothing of SDL
#include "app/web/WebHost.h"             // break: nor of a host's room
#include "app/gl/GlSceneRenderer.h"      // break: of the GL room only its settings type
