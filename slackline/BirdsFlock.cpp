/*
 * Moves the flock by sampling the spline at a growing curve time; Start caches the node count that
 * bounds it.
 */
#include "slackline/BirdsFlock.h"

#include "platform/core/Time.h"

void BirdsFlock::Start() {
    rate = 0.0f;
    const hl::Spline* path = spline;
    nodesCount = path != nullptr ? path->NodeCount() : 0;
    lastNode = nodesCount > 0 ? &path->Node(nodesCount - 1) : nullptr;
}

void BirdsFlock::Update() {
    const hl::Spline* path = spline;
    hl::Transform* flock = targetObj;
    if (path == nullptr || flock == nullptr || nodesCount < 2) return;  // no path to fly
    rate += hl::Time::DeltaTime() / DurationInSecond;
    // With 4 nodes the time runs from 0 to 3; any overshoot is dropped.
    if (rate > static_cast<float>(nodesCount - 1)) rate = 0.0f;
    sample = path->GetSample(rate);
    flock->SetLocalPosition(sample.location);
    flock->SetLocalRotation(sample.rotation);
}
