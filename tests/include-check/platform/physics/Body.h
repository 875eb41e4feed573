#pragma once
#include "platform/render/Mesh.h"    // allowed
