#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"

#include <cstdint>

class SpecialEffectsCloudTop_G;
class SpecialEffectsManager_G;
class SpecialEffectsTornadoMesh_G;

/// The visible side of one tornado: it fades the shared funnel of its size in and out, raises the
/// funnel's top toward the camera, adds the tornado's instance to the funnel and to the two upper
/// cloud decks, and keeps a dust emitter at the foot. The tornado's movement manipulator owns it,
/// writes `base` (and `instanceData`) before each Update and sets `fadeState` to 1 to fade it out.
/// The shared funnels (big and small) and the four cloud decks are made on first need and stay in
/// the effects manager's mesh list for the rest of the game. Main thread; seconds, metres.
class SpecialEffectsTornado_G {
public:
    enum Fade : int32_t { kShown = 0, kFadingOut = 1, kFadingIn = 2 };
    /// Parameter table entries (big / small funnel where there are two).
    enum Parameter : int32_t {
        kRadiusGrowthBig = 5210,
        kBaseRadiusBig = 5211,
        kRadiusGrowthSmall = 5212,
        kBaseRadiusSmall = 5213,
        kTextureHeightBig = 5214,
        kTextureHeightSmall = 5215,
        kFadeInTime = 5216,
        kFadeOutTime = 5217,
        kTwistPerMetre = 5218,
        kSecondTwistPerMetre = 5219,
        kFragmentSizeSmall = 5220,
        kFragmentSizeBig = 5221,
        kFragmentOrbitSmall = 5222,
        kFragmentOrbitBig = 5223,
        kFragmentHeightSmall = 5224,
        kFragmentHeightBig = 5225,
        kFragmentRadiusSmall = 5226,
        kFragmentRadiusBig = 5227,
        kCloudSpinBig = 5253,
        kScrollBig = 5254,
        kStepLowBig = 5255,
        kStepHighBig = 5256,
        kCloudSpinSmall = 5263,
        kScrollSmall = 5264,
        kStepLowSmall = 5265,
        kStepHighSmall = 5266,
    };
    static constexpr int32_t kCloudTops = 4;
    static constexpr int32_t kDustLayer = 22;
    static constexpr int32_t kDustMaterial = 20;

    using DustEmitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

    /// Works with the game's effects manager (none: nothing is made or drawn).
    explicit SpecialEffectsTornado_G(bool big);
    SpecialEffectsTornado_G(bool big, SpecialEffectsManager_G* effects);
    SpecialEffectsTornado_G(const SpecialEffectsTornado_G&) = delete;
    SpecialEffectsTornado_G& operator=(const SpecialEffectsTornado_G&) = delete;
    /// Stops the dust emitter; the shared meshes stay.
    virtual ~SpecialEffectsTornado_G();

    void Update(float dt);
    void CreateDustEmitter();

    /// The shared funnel of the size and the cloud deck of index, from the manager's mesh list;
    /// null when not made yet.
    static SpecialEffectsTornadoMesh_G* FindFunnel(SpecialEffectsManager_G& effects, bool big);
    static SpecialEffectsCloudTop_G* FindCloudTop(SpecialEffectsManager_G& effects, int32_t index);

    int32_t fadeState = kFadingIn;
    float alpha = 0.0f;
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    uint8_t placed = 0;
    Vec3f top;
    Vec3f base;
    Quat instanceData;
    float strength = 1.0f;
    Vec3f previousBase;
    SpecialEffectsTornadoMesh_G* funnel = nullptr;
    SpecialEffectsEmitterRef<DustEmitter> dustEmitter;

private:
    void ReadFadeRates();
    /// Copies the parameter table's tuning into the funnel and the cloud decks' spin.
    void LoadTuning();

    const bool big;
    SpecialEffectsManager_G* effects;
};
