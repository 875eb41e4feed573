#pragma once
#include "shell/flow/Accessibility.h"  // allowed: camera/ also stands on shell/
#include "zipline/ZiplinePlayer.h"     // break: but on no mini-game
