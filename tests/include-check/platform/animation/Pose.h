#pragma once
#include "platform/ui/Canvas.h"      // break: animation may use render only
