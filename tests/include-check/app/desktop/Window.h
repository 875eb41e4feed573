#pragma once
#include <SDL.h>                         // allowed: the desktop host's own
#include "app/gl/GlFrameRenderer.h"      // allowed
