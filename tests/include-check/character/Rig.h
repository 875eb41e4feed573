#pragma once
#include "platform/animation/Animator.h"  // allowed
#include "character/IKData.h"             // allowed: its own folder
#include "slackline/AnimationHandler.h"   // break: character/ stands on platform/ only
#include "rope/DynamicRope.h"             // break: not even on the rope
