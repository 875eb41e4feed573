#pragma once
#include "platform/render/Mesh.h"    // allowed
#include "platform/input/Input.h"    // allowed
#include "platform/spline/Spline.h"  // break: ui may use render and input only
