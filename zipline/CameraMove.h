#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class ZipLine_miniGame;

// Pulls the camera holder back toward a far marker while a boost runs and eases it home afterwards,
// so a boost reads as a burst of speed. Both moves are exponential approaches in the holder's local
// space: out with a time constant of about a second, home about twice as fast.
class CameraMove : public hl::Component {
public:
    static constexpr float kOutRate = 1.0f;   // share of the gap closed per second, going out ...
    static constexpr float kHomeRate = 2.0f;  // ... and coming home

    hl::Ref<hl::GameObject> CamAdapter;  // scene: the camera holder that is moved (local coordinates)
    hl::Ref<hl::GameObject> farPos;      // scene: the far marker, a sibling of the holder
    hl::Vec3 InitPos{0.0f};              // the holder's local position on the first frame: its home
    hl::Ref<ZipLine_miniGame> controler;  // handed in by the scene's builder

    void Start() override;
    void LateUpdate() override;
};
