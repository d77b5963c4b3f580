/*
 * Overrides the settings of the dust, water, rock and grass emitters of a player's wheel with
 * numbers from the parameter table. UpdateWheelEffects calls RunWheelEffects first, then derives
 * one blend factor from spin and one from speed. It hands each running emitter to
 * RetunePlayerWheel with a row of parameter numbers. The retuning has to come last, or
 * RunWheelEffects could write over it.
 */
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "game/weather/SpecialEffectsWheelTuning.h"

#include <algorithm>
#include <cmath>

namespace {

using WheelParticleEmitter = SpecialEffectsWheelEmitter_G::ParticleEmitter;

constexpr uint8_t kPlayerWheelCarried = 4;
constexpr int32_t kPlayerWheelLayer = 11;
constexpr uint16_t kPlayerWheelBellCode = 5;

float PlayerP(int32_t n)
{
    return WheelParameter(n);
}

// A pair must sit at neighbouring numbers: low = 5550 reads 5550 and 5551.
float PlayerLerp(int32_t low, float t)
{
    return WheelLerp(PlayerP(low), PlayerP(low + 1), t);
}

/// One row of the player's tuning: the first entries of each pair of parameters.
struct PlayerWheelRow {
    int32_t alpha;         ///< 0: the colour stays as it is
    int32_t angle, spinSpeed, velocityFactor, lift, spacing;
    int32_t life;          ///< 0: the life stays as it is
    int32_t size;
};

// The player's particles follow the wheel, stay with their emitter and fade in a bell.
void RetunePlayerWheel(WheelParticleEmitter& e, const PlayerWheelRow& row, const Vec3f& velocity, float d, float a, bool burnout,
            float sizeFactor, ParticleCurve sizeCurve, uint16_t sizeCode)
{
    e.SetMotionMode(kPlayerWheelCarried);
    e.handOver = 0;
    e.SetDrawLayer(kPlayerWheelLayer);
    e.SetOpacityCurve(&ParticleCurveBell, kPlayerWheelBellCode);
    e.SetSizeCurve(sizeCurve, sizeCode);
    // Only the alpha changes, and it follows d where the blends below follow a. Equal ends leave
    // the range no width.
    if (row.alpha != 0) {
        Float4 c = e.colour.current;
        c.w = PlayerLerp(row.alpha, d);
        e.SetColourRange(c, c);
    }
    e.SetRotationRange(PlayerP(row.angle), PlayerP(row.angle + 1));
    e.SetRotationSpeedRange(PlayerP(row.spinSpeed), PlayerP(row.spinSpeed + 1));
    // In a burnout the velocity range stays as it was. Otherwise the minus sign turns it against
    // the given velocity: a factor of 0.5 and 10 along x give -5.
    if (!burnout) {
        const Vec3f u = velocity * -PlayerLerp(row.velocityFactor, a);
        e.SetVelocityRange(u, u);
    }
    const Vec3f lift(0.0f, PlayerLerp(row.lift, a), 0.0f);
    e.SetAccelerationRange(lift, lift);
    const float spacing = PlayerLerp(row.spacing, a);
    e.SetStepRange(spacing, spacing);
    if (row.life != 0) {
        const float life = PlayerLerp(row.life, a);
        e.SetLifeRange(life, life);
    }
    const float size = PlayerLerp(row.size, a) * sizeFactor;
    e.SetSizeRange(size, size);
}

bool IsPlayerSubRunning(const WheelParticleEmitter* e)
{
    return e != nullptr && e->paused == 0;
}

} // namespace

void SpecialEffectsPlayerWheelEmitter_G::UpdateWheelEffects()
{
    isPlayer = 1;
    const Frame f = RunWheelEffects();
    if (simple != 0)
        return;
    // Spin counts the same in both directions and tops out at 35: -17.5 gives 0.5.
    const float a = std::min(std::fabs(wheelSpin) / 35.0f, 1.0f);
    // A wheel that spins while the vehicle hardly moves still gets a strong d: in a burnout, a =
    // 0.8 and a speed factor of 0.2 give 0.8.
    const float d = state == kWheelSkidding || state == kWheelBurnout ? std::max(a, speedFactor) : speedFactor;
    const bool burnout = state == kWheelBurnout;
    if (IsPlayerSubRunning(dust)) {
        // The dirt on the screen takes the colour of the ground.
        SpecialEffectsManager_G* m = manager != nullptr ? manager : GetSpecialEffectsManager();
        if (m != nullptr && m->uniqueEmitters != nullptr)
            m->uniqueEmitters->PullScreenColours(dust->colour.current);
        // The dust's rows take the speed (d) where the others take the spin (a).
        const PlayerWheelRow row{5560, 5562, 5564, 5554, 5556, 5550, 0, 5558};
        RetunePlayerWheel(*dust, row, velocity, d, d, burnout, dustScale, &ParticleCurveOne, 0);
        // Equal zero ends remove any spread of the spawn offset.
        dust->SetOffsetRange(Vec3f(), Vec3f());
    }
    if (IsPlayerSubRunning(water)) {
        float k = waterScale;
        // Both cuts can apply: on tarmac without standing water, a rain of 1 gives 0.75 x 0.5 =
        // 0.375 of the scale, and no rain half of that.
        if (surfaceShares[SP_TARMAC] > 0.5f)
            k *= 0.75f;
        if (waterDepth <= 0.0f)
            k *= (f.rain + 1.0f) * 0.25f;
        // The leading 0 leaves the water's colour alone; the dust's row has its 0 at the life
        // instead.
        RetunePlayerWheel(*water, PlayerWheelRow{0, 5592, 5594, 5584, 5586, 5580, 5582, 5588}, velocity, d, a, burnout, k,
               &ParticleCurveGrow, 0x0003);
    }
    if (IsPlayerSubRunning(rocks))
        RetunePlayerWheel(*rocks, PlayerWheelRow{5620, 5622, 5624, 5614, 5616, 5610, 5612, 5618}, velocity, d, a, burnout, rockScale,
               &ParticleCurveOne, 0);
    if (IsPlayerSubRunning(grass))
        RetunePlayerWheel(*grass, PlayerWheelRow{5650, 5652, 5654, 5644, 5646, 5640, 5642, 5648}, velocity, d, a, burnout, grassScale,
               &ParticleCurveOne, 0);
}
