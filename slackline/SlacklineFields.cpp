#include "slackline/SlacklineFields.h"

#include "platform/core/Fields.h"
#include "rope/DynamicRope.h"

namespace slackline {

void RegisterFields() {
    using hl::FieldList;
    hl::Fields::Register<DynamicRope>("DynamicRope", [](DynamicRope& c, FieldList& f) {
        f.Add("shouldUpdateMesh", c.shouldUpdateMesh);
        f.Add("ropeSpeed", c.ropeSpeed, 0.0f, 5.0f);
        f.Add("ropeAmp", c.ropeAmp, 0.0f, 1.0f);
        f.Add("ropeShakeYOffset", c.ropeShakeYOffset, -2.0f, 2.0f);
        f.Add("ReduceXShake", c.ReduceXShake, 0.0f, 1000.0f);
        f.Add("CanWork", c.CanWork);
        f.Add("distanceCovered", c.distanceCovered);
        f.ReadOnly();
        f.Add("shakeOnX", c.shakeOnX);
        f.ReadOnly();
    });
}

}  // namespace slackline
