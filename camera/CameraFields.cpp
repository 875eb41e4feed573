/*
 * Registers the tunable fields of the four camera components by name, one callback per type that
 * binds each name to a member of the given instance. Members of the nested follow object are
 * listed flat beside the component's own, so both rope-follow controllers show the same names for
 * them.
 */
#include "camera/CameraFields.h"

#include "camera/CameraAdapter.h"
#include "camera/CameraControll.h"
#include "camera/CameraController.h"
#include "camera/PositionCamera.h"
#include "platform/core/Fields.h"

namespace camera {

void RegisterFields() {
    using hl::FieldList;
    hl::Fields::Register<CameraControll>("CameraControll", [](CameraControll& c, FieldList& f) {
        // A transition lasts 1 / speed seconds, so this range spans 10 s down to 0.2 s; at zero, t
        // would never reach 1 and the glide would not end.
        f.Add("speed", c.speed, 0.1f, 5.0f);
        f.Add("canFollow", c.canFollow);
        f.Add("angleLimit", c.follow.angleLimit);
        f.Add("midPointOffset", c.follow.midPointOffset);
        f.Add("RotateCamera", c.follow.RotateCamera);
        f.Add("IsJumping", c.follow.IsJumping);
        f.Add("canWork", c.follow.canWork);
        f.Add("OrignalPosition", c.OrignalPosition);
        f.Add("orignalRotation", c.orignalRotation);
        f.Add("offset", c.follow.offset);
        f.Add("t", c.t);
        f.ReadOnly();
        f.Add("desiredPos", c.follow.desiredPos);
        f.ReadOnly();
    });
    hl::Fields::Register<CameraAdapter>("CameraAdapter", [](CameraAdapter& c, FieldList& f) {
        // OnEnable reads Delay and setOnCollision, so a changed delay counts from the next time
        // the zone is enabled.
        f.Add("Delay", c.Delay, 0.0f, 5.0f);
        f.Add("ResetOnDisable", c.ResetOnDisable);
        f.Add("ImplementWithoutLerp", c.ImplementWithoutLerp);
        f.Add("SetAsDefaultPos", c.SetAsDefaultPos);
        f.Add("setOnCollision", c.setOnCollision);
        f.Add("WalingCamEnable", c.WalingCamEnable);
        f.Add("CanInit", c.CanInit);
        f.Add("SlackLineCamEnable", c.SlackLineCamEnable);
        f.Add("ResetOnExit", c.ResetOnExit);
    });
    hl::Fields::Register<CameraController>("CameraController", [](CameraController& c, FieldList& f) {
        f.Add("angleLimit", c.follow.angleLimit);
        f.Add("midPointOffset", c.follow.midPointOffset);
        f.Add("RotateCamera", c.follow.RotateCamera);
        f.Add("IsJumping", c.follow.IsJumping);
        f.Add("canWork", c.follow.canWork);
        f.Add("offset", c.follow.offset);
    });
    hl::Fields::Register<PositionCamera>("PositionCamera", [](PositionCamera& c, FieldList& f) {
        f.Add("DesireWidth", c.DesireWidth, 0.5f, 60.0f);
    });
}

}  // namespace camera
