// The wheel emitter's per-frame tuning of its running sub-emitters, normal and simple mode.
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "game/weather/SpecialEffectsWheelTuning.h"

#include <algorithm>
#include <cmath>

namespace {

using ParticleEmitter = SpecialEffectsWheelEmitter_G::ParticleEmitter;

float Pn(int32_t n)
{
    return WheelParameter(n);
}

bool Running(const SpecialEffectsBaseEmitter_G* e)
{
    return e != nullptr && e->paused == 0;
}

// A burnout emits by time, every 0.03 to 0.08 s, where the wheel does not move; else by distance.
void SetEmission(ParticleEmitter& e, bool burnout)
{
    if (burnout) {
        e.SetSpawnMode(ParticleEmitter::kSpawnTimed);
        e.SetIntervalRange(0.03f, 0.08f);
    } else {
        e.SetSpawnMode(ParticleEmitter::kSpawnByDistance);
    }
}

void SetVelocity(ParticleEmitter& e, const Vec3f& u)
{
    e.SetVelocityRange(u, u);
}

void SetAcceleration(ParticleEmitter& e, const Vec3f& a)
{
    e.SetAccelerationRange(a, a);
}

void SetColour(ParticleEmitter& e, const Float4& c)
{
    e.SetColourRange(c, c);
}

} // namespace

void SpecialEffectsWheelEmitter_G::TuneNormal(const Frame& f)
{
    if (Running(dust))
        TuneDust(f);
    if (Running(rocks))
        TuneRocks(f);
    if (Running(trail))
        TuneTrail(f);
    if (Running(water))
        TuneWater(f);
    if (Running(grass))
        TuneGrass(f);
}

void SpecialEffectsWheelEmitter_G::TuneSimple(const Frame& f)
{
    if (Running(simpleDust) && holdSimpleDust == 0)
        TuneSimpleDust(f);
    if (Running(simpleWater))
        TuneSimpleWater(f);
}

void SpecialEffectsWheelEmitter_G::TuneDust(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    if (f.ground.tarmac && burnout)
        SetColour(*dust, Float4{1.0f, 1.0f, 1.0f, 0.3f});
    else
        dust->SetColourRange(WheelGroundColour(f.hsv, 1.0f, std::max(Pn(5075), 0.0f), Pn(5078)),
                             WheelGroundColour(f.hsv, 1.0f, Pn(5075) + Pn(5076), Pn(5079)));
    const float x1 = WheelClamp((Pn(5081) - Pn(5080)) * f.spinF, Pn(5083), Pn(5082));
    const float x2 = WheelClamp((Pn(5081) + Pn(5080)) * f.spinF, Pn(5083), Pn(5082));
    dust->SetSizeRange(x1 * dustScale, x2 * dustScale);
    const Vec3f u = burnout ? burnoutDirection * 3.0f : velocity * Pn(5077);
    SetVelocity(*dust, u);
    dust->SetParticlesPerSpawn(1);
    const float spacing = WheelLerp(Pn(5072), Pn(5073), f.spinF);
    dust->SetStepRange(spacing, spacing);
    dust->SetLifeRange(Pn(5071), Pn(5071));
    dust->SetRotationSpeedRange(0.1f, Pn(5088));
    SetAcceleration(*dust, WheelDrag(u, 5070, 5089, WheelLerp(Pn(5086), Pn(5087), f.spinF)));
    dust->SetOffsetRange(f.offset, f.offset);
    SetEmission(*dust, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneRocks(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    const float v = f.hsv.z;
    rocks->SetColourRange(WheelGroundColour(f.hsv, 0.7f, v * Pn(5090) - Pn(5091), 1.0f),
                          WheelGroundColour(f.hsv, 0.7f, v * Pn(5090) + Pn(5091), 1.0f));
    const float spinR = f.spinF;
    const float s1 = WheelClamp(spinR * Pn(5098) - Pn(5097), Pn(5099), Pn(5100));
    const float s2 = WheelClamp(spinR * Pn(5098) + Pn(5097), Pn(5099), Pn(5100));
    rocks->SetSizeRange(s1 * rockScale, s2 * rockScale);
    rocks->SetRotationRange(-Pn(5103), Pn(5103));
    rocks->SetParticlesPerSpawn(1);
    rocks->SetLifeRange(Pn(5093), Pn(5094));
    rocks->SetStepRange(Pn(5095), Pn(5096));
    rocks->SetRotationSpeedRange(0.1f, Pn(5104));
    const Vec3f u = velocity * Pn(5105);
    SetVelocity(*rocks, burnout ? burnoutDirection * 4.5f : u);
    SetAcceleration(*rocks, WheelDrag(u, 5093, 5106, WheelLerp(Pn(5107), Pn(5108), spinR)));
    rocks->SetOffsetRange(f.offset, f.offset);
    SetEmission(*rocks, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneTrail(const Frame&)
{
    const float width = 0.8f * trackWidth;
    trail->SetSizeRange(width, width);
    trail->SetColourRange(groundColour, groundColour);
    // The track emitter lays these beside each point: the ground contact and tarmac share, and the up.
    const Vec3f extra(contact, surfaceShares[SP_TARMAC], 0.0f);
    trail->SetAccelerationRange(extra, extra);
    trail->SetVelocityRange(groundUp, groundUp);
}

void SpecialEffectsWheelEmitter_G::TuneWater(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    const bool muddy = !f.ground.tarmac && waterDepth <= 0.1f;
    Float4 c = muddy ? Float4{groundColour.x * Pn(5127), groundColour.y * Pn(5127), groundColour.z * Pn(5127), Pn(5128)}
                     : Float4{Pn(5118), Pn(5118), Pn(5118), Pn(5122)};
    SetColour(*water, c);
    const Vec3f u = velocity * Pn(5123);
    float s1 = std::max(Pn(5111) * f.spinF, Pn(5111));
    float s2 = std::max(Pn(5112) * f.spinF, Pn(5112));
    float k = 1.0f;
    if (f.ground.tarmac)
        k *= 0.75f;
    if (waterDepth <= 0.0f)
        k *= (f.rain + 1.0f) * 0.5f;
    k *= 1.0f + 0.2f * std::sin(phase);
    s1 = std::max(s1 * k, 0.1f);
    s2 = std::max(s2 * k, 0.1f);
    const float mud = muddy ? Pn(5129) : 1.0f;
    water->SetSizeRange(s1 * mud * waterScale, s2 * mud * waterScale);
    const float life = WheelLerp(Pn(5115), Pn(5116), f.spinF);
    water->SetLifeRange(life, life);
    const float spacing = WheelLerp(Pn(5113), Pn(5114), f.spinF);
    water->SetStepRange(spacing, spacing);
    water->SetRotationRange(-Pn(5125), Pn(5125));
    water->SetRotationSpeedRange(0.5f * Pn(5126), Pn(5126));
    water->SetOffsetRange(f.offset, f.offset);
    SetAcceleration(*water, WheelDrag(u, 5115, 5124, WheelLerp(Pn(5120), Pn(5121), f.spinF)));
    SetVelocity(*water, burnout ? burnoutDirection * 4.5f : u);
    SetEmission(*water, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneGrass(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    grass->SetColourRange(WheelGroundColour(f.hsv, 0.7f, Pn(5280) - Pn(5281), 1.0f),
                          WheelGroundColour(f.hsv, 0.7f, Pn(5280) + Pn(5281), 1.0f));
    const float base = Pn(5288) * f.spinF;
    grass->SetSizeRange(WheelClamp(base - Pn(5287), Pn(5289), Pn(5290)) * grassScale,
                        WheelClamp(base + Pn(5287), Pn(5289), Pn(5290)) * grassScale);
    grass->SetParticlesPerSpawn(1);
    grass->SetLifeRange(Pn(5283), Pn(5284));
    const float spacing = WheelLerp(Pn(5285), Pn(5286), f.spinF);
    grass->SetStepRange(spacing, spacing);
    SetAcceleration(*grass, Vec3f(0.0f, Pn(5293), 0.0f));
    grass->SetRotationSpeedRange(0.1f, Pn(5294));
    const float g = base * Pn(5282);
    if (burnout)
        SetVelocity(*grass, burnoutDirection * 4.5f);
    else
        grass->SetVelocityRange(Vec3f(g, Pn(5292), g), Vec3f(-g, Pn(5292), -g));
    grass->SetOffsetRange(f.offset, f.offset);
    SetEmission(*grass, burnout);
    // Slow wheels tear no grass, but the settings above still follow the wheel.
    if (f.spinF < 0.15f)
        grass->Pause();
}

void SpecialEffectsWheelEmitter_G::TuneSimpleDust(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    simpleDust->SetColourRange(WheelGroundColour(f.hsv, 1.0f, Pn(5368), Pn(5364)),
                               WheelGroundColour(f.hsv, 1.0f, Pn(5368), Pn(5365)));
    const Vec3f u(velocity.x * Pn(5372), velocity.y * Pn(5372) + Pn(5370), velocity.z * Pn(5372));
    SetAcceleration(*simpleDust, WheelDrag(u, 5360, 5373, Pn(5371)));
    SetVelocity(*simpleDust, burnout ? burnoutDirection * 2.25f : u);
    simpleDust->SetOffsetRange(Vec3f(), Vec3f());
    simpleDust->SetLifeRange(Pn(5360) * f.lifeK, Pn(5361) * f.lifeK);
    simpleDust->SetSizeRange(Pn(5362), Pn(5363));
    simpleDust->SetStepRange(Pn(5366) * f.spacingK, Pn(5367) * f.spacingK);
    simpleDust->SetRotationRange(-Pn(5374), Pn(5374));
    simpleDust->SetRotationSpeedRange(-Pn(5375), Pn(5375));
    SetEmission(*simpleDust, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneSimpleWater(const Frame& f)
{
    const Float4 base = surfaceShares[SP_TARMAC] > 0.5f ? Float4{1.0f, 1.0f, 1.0f, 1.0f} : groundColour;
    SetColour(*simpleWater, Float4{base.x * Pn(5348), base.y * Pn(5348), base.z * Pn(5348), Pn(5344)});
    const Vec3f u = velocity * Pn(5355);
    SetVelocity(*simpleWater, u);
    simpleWater->SetSizeRange(std::max(Pn(5342) * f.spinF, 0.5f), std::max(Pn(5343) * f.spinF, 0.5f));
    const float life = WheelLerp(Pn(5340), Pn(5341), f.spinF) * f.lifeK;
    simpleWater->SetLifeRange(life, life);
    const float spacing = WheelLerp(Pn(5346), Pn(5347), f.spinF) * f.spacingK;
    simpleWater->SetStepRange(spacing, spacing);
    simpleWater->SetRotationRange(-Pn(5353), Pn(5353));
    simpleWater->SetRotationSpeedRange(-Pn(5354), Pn(5354));
    simpleWater->SetOffsetRange(f.offset, f.offset);
    SetAcceleration(*simpleWater, WheelDrag(u, 5340, 5356, WheelLerp(Pn(5351), Pn(5352), f.spinF)));
    SetEmission(*simpleWater, state == kWheelBurnout);
}
