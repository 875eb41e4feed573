#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

namespace content {

// The wind's noise, placed with the wind particles: while a gust blows (the particles emit) it
// keeps the sound manager's loop playing the Wind sound, and stops it when the gust ends or the
// wind is switched off.
class GustSound : public hl::Component {
public:
    static constexpr float kVolume = 0.55f;

    hl::Ref<hl::ParticleSystem> gust;  // the wind's emitter; its emission marks a gust

    void LateUpdate() override;
    void OnDisable() override;

private:
    bool blowing_ = false;
};

}  // namespace content
