#pragma once
#include <imgui.h>                       // allowed
#include <imgui_impl_sdl2.h>             // break: the overlay's panels include nothing of SDL
