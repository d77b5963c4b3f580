#pragma once

#include "game/weather/SpecialEffectsTank_G.h"

/// The weather manager's cloud tank (least form: the fields that the thunder tank writes and
/// reads). Its four lightning lights are written by the thunder tank every storm frame; it keeps
/// the cloud base height. Main thread; metres.
class SpecialEffectsCloudTank_G : public SpecialEffectsTank_G {
public:
    static constexpr int32_t kLightCount = 4;

    struct LightningLight {
        Vec3f position;
        float intensity = 0.0f;
        float radius = 0.0f;
    };

    float cloudAmount = 0.0f;
    float brightness = 0.0f;
    float cloudBaseHeight = 0.0f;
    LightningLight lights[kLightCount];
};
