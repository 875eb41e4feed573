#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

class FollowPlayer;

// The finish camera set-up on the rider: when the controller shows it at the finish, the zipline's
// camera rig stops following at its riding offset and glides round to face the rider from the
// front, then stays with the rider there.
class FinishView : public hl::Component {
public:
    hl::Ref<FollowPlayer> rig;            // scene: the camera rig that follows the rider
    hl::Vec3 offset{1.5f, 0.2f, 5.0f};    // where the rig ends up, world units from the rider
    hl::Vec3 lookAt{0.0f, -1.1f, 0.0f};   // what it looks at, world units from the rider
    float seconds = 1.2f;                 // length of the glide

    void OnEnable() override;

private:
    hl::Routine Glide();
};
