#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

struct SpecialEffectsParticle_G;
struct SpecialEffectsRibbon_G;
class SpecialEffectsDirtScreen_G;
class SpecialEffectsManager_G;
class SpecialEffectsMudProjection_G;
class SpecialEffectsWaterProjection_G;
template <class T>
class SpecialEffectsEmitter_G;

/// The effects that exist once for the whole game: sparks of vehicle scrapes, the dust puff and
/// the debris of impacts, fired on demand at a place, and the three screen projections (mud splats,
/// water drops and splashes, the dirt frame). The effects manager makes it at Init, updates it
/// first each frame and owns it; the emitters and projections sit in the manager's lists. Reads the
/// local player's vehicle through the local-player queries. Main thread; seconds.
class SpecialEffectsUniqueEmitters_G {
public:
    using ParticleEmitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;
    using RibbonEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>;

    virtual ~SpecialEffectsUniqueEmitters_G();

    /// Creates the emitters and projections and registers them with the manager.
    void Init(SpecialEffectsManager_G& manager);
    /// The screen drops and splashes, then the mud splats.
    void Update(float dt);

    /// One burst at the point with birth velocities drawn between low and high.
    void FireSparks(const Vec3f& at, const Vec3f& low, const Vec3f& high);
    void FireImpactDust(const Vec3f& at, const Vec3f& low, const Vec3f& high);
    void FireImpactDebris(const Vec3f& at, const Vec3f& low, const Vec3f& high);
    /// The breaking emitters over a box (its low and high corners): dustCount dust particles and
    /// debrisCount debris particles, each born at a point drawn within the box.
    void BurstOverBox(const Vec3f& low, const Vec3f& high, int32_t dustCount, int32_t debrisCount);
    /// Moves the screen mud and dirt colours (RGB) a tenth of the way toward colour.
    void PullScreenColours(const Float4& colour);

    float rainDropTimer = 0.0f;
    float splashTimer = 0.0f;
    float mudTimer = 0.0f;
    RibbonEmitter* sparks = nullptr;
    ParticleEmitter* impactDust = nullptr;
    ParticleEmitter* impactDebris = nullptr;
    SpecialEffectsMudProjection_G* mudScreen = nullptr;
    SpecialEffectsWaterProjection_G* waterScreen = nullptr;
    SpecialEffectsDirtScreen_G* dirtScreen = nullptr;

private:
    void UpdateDrops(float dt);
    void UpdateMud(float dt);
};
