#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"

// A flock of birds flying a path over the course, again and again: one segment of the path every
// DurationInSecond seconds, whatever the segment's length, starting over at the first node.
class BirdsFlock : public hl::Component {
public:
    float DurationInSecond = 1.0f;     // seconds per segment of the path
    hl::Ref<hl::Transform> targetObj;  // the flock; its local pose is the path's sample
    hl::Ref<hl::Spline> spline;        // the flight path
    hl::SplineNode* lastNode = nullptr;  // the path's last node; owned by spline
    hl::CurveSample sample;            // the last sample taken
    float rate = 0.0f;                 // curve time, 0 .. nodesCount - 1
    int nodesCount = 0;

    void Start() override;
    void Update() override;
};
