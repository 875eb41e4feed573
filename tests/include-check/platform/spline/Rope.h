#pragma once
#include "platform/render/Mesh.h"    // allowed
#include "platform/audio/Audio.h"    // break: spline may use render only
