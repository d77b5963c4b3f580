// The wheel emitter's per-frame tuning of its running sub-emitters, normal and simple mode.
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "game/weather/SpecialEffectsWheelTuning.h"

#include <algorithm>
#include <cmath>

namespace {

using WheelParticleEmitter = SpecialEffectsWheelEmitter_G::ParticleEmitter;

float TuneP(int32_t n)
{
    return WheelParameter(n);
}

// False for null as well as paused, so the tuning methods can use their pointer unchecked.
bool IsWheelSubRunning(const SpecialEffectsBaseEmitter_G* e)
{
    return e != nullptr && e->paused == 0;
}

// A burnout emits by time, every 0.03 to 0.08 s, where the wheel does not move; else by distance.
void SetWheelEmission(WheelParticleEmitter& e, bool burnout)
{
    if (burnout) {
        e.SetSpawnMode(WheelParticleEmitter::kSpawnTimed);
        e.SetIntervalRange(0.03f, 0.08f);
    } else {
        // Set again each frame, so a wheel that leaves its burnout returns to distance emission at
        // once.
        e.SetSpawnMode(WheelParticleEmitter::kSpawnByDistance);
    }
}

// Equal ends leave no random spread: each particle gets this value. The next two helpers work
// alike.
void SetWheelVelocity(WheelParticleEmitter& e, const Vec3f& u)
{
    e.SetVelocityRange(u, u);
}

void SetWheelAcceleration(WheelParticleEmitter& e, const Vec3f& a)
{
    e.SetAccelerationRange(a, a);
}

void SetWheelColour(WheelParticleEmitter& e, const Float4& c)
{
    e.SetColourRange(c, c);
}

} // namespace

// Must follow ApplyChoice in the frame. A paused sub-emitter keeps its old settings, and one just
// started is tuned in the same frame.
void SpecialEffectsWheelEmitter_G::TuneNormal(const Frame& f)
{
    if (IsWheelSubRunning(dust))
        TuneDust(f);
    if (IsWheelSubRunning(rocks))
        TuneRocks(f);
    if (IsWheelSubRunning(trail))
        TuneTrail(f);
    if (IsWheelSubRunning(water))
        TuneWater(f);
    if (IsWheelSubRunning(grass))
        TuneGrass(f);
}

void SpecialEffectsWheelEmitter_G::TuneSimple(const Frame& f)
{
    // holdSimpleDust starts at 1; while it is set, the running dust keeps whatever ranges it has.
    if (IsWheelSubRunning(simpleDust) && holdSimpleDust == 0)
        TuneSimpleDust(f);
    if (IsWheelSubRunning(simpleWater))
        TuneSimpleWater(f);
}

void SpecialEffectsWheelEmitter_G::TuneDust(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    // Tyre smoke is white; in the other cases the dust takes its colour from the ground.
    if (f.ground.tarmac && burnout)
        SetWheelColour(*dust, Float4{1.0f, 1.0f, 1.0f, 0.3f});
    else
        dust->SetColourRange(WheelGroundColour(f.hsv, 1.0f, std::max(TuneP(5075), 0.0f), TuneP(5078)),
                             WheelGroundColour(f.hsv, 1.0f, TuneP(5075) + TuneP(5076), TuneP(5079)));
    // The middle 5081 and the half-spread 5080 both scale with spin: with 2 and 0.5, a spinF of
    // 0.5 gives 0.75 and 1.25 before the clamp. dustScale is applied after it, so a size can pass
    // the limits.
    const float x1 = WheelClamp((TuneP(5081) - TuneP(5080)) * f.spinF, TuneP(5083), TuneP(5082));
    const float x2 = WheelClamp((TuneP(5081) + TuneP(5080)) * f.spinF, TuneP(5083), TuneP(5082));
    dust->SetSizeRange(x1 * dustScale, x2 * dustScale);
    // In a burnout the vehicle hardly moves and its velocity would give almost no throw, so a
    // fixed speed of 3 along burnoutDirection replaces it.
    const Vec3f u = burnout ? burnoutDirection * 3.0f : velocity * TuneP(5077);
    SetWheelVelocity(*dust, u);
    dust->SetParticlesPerSpawn(1);
    const float spacing = WheelLerp(TuneP(5072), TuneP(5073), f.spinF);
    dust->SetStepRange(spacing, spacing);
    dust->SetLifeRange(TuneP(5071), TuneP(5071));
    dust->SetRotationSpeedRange(0.1f, TuneP(5088));
    // Uses the same u as the birth velocity, burnout included, so u must be final by here.
    SetWheelAcceleration(*dust, WheelDrag(u, 5070, 5089, WheelLerp(TuneP(5086), TuneP(5087), f.spinF)));
    dust->SetOffsetRange(f.offset, f.offset);
    SetWheelEmission(*dust, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneRocks(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    const float v = f.hsv.z;
    // Brightness is spread around the ground's own: with v 0.5, 5090 at 1 and 5091 at 0.1, the two
    // values passed are 0.4 and 0.6.
    rocks->SetColourRange(WheelGroundColour(f.hsv, 0.7f, v * TuneP(5090) - TuneP(5091), 1.0f),
                          WheelGroundColour(f.hsv, 0.7f, v * TuneP(5090) + TuneP(5091), 1.0f));
    const float spinR = f.spinF;
    // Unlike the dust's, the half-spread 5097 does not shrink with spin. At rest the lower value
    // is -5097, and the clamp lifts it to the minimum.
    const float s1 = WheelClamp(spinR * TuneP(5098) - TuneP(5097), TuneP(5099), TuneP(5100));
    const float s2 = WheelClamp(spinR * TuneP(5098) + TuneP(5097), TuneP(5099), TuneP(5100));
    rocks->SetSizeRange(s1 * rockScale, s2 * rockScale);
    rocks->SetRotationRange(-TuneP(5103), TuneP(5103));
    rocks->SetParticlesPerSpawn(1);
    rocks->SetLifeRange(TuneP(5093), TuneP(5094));
    rocks->SetStepRange(TuneP(5095), TuneP(5096));
    rocks->SetRotationSpeedRange(0.1f, TuneP(5104));
    const Vec3f u = velocity * TuneP(5105);
    SetWheelVelocity(*rocks, burnout ? burnoutDirection * 4.5f : u);
    SetWheelAcceleration(*rocks, WheelDrag(u, 5093, 5106, WheelLerp(TuneP(5107), TuneP(5108), spinR)));
    rocks->SetOffsetRange(f.offset, f.offset);
    SetWheelEmission(*rocks, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneTrail(const Frame&)
{
    // The default trackWidth of 0.5 gives a track 0.4 m wide.
    const float width = 0.8f * trackWidth;
    trail->SetSizeRange(width, width);
    trail->SetColourRange(groundColour, groundColour);
    // The track emitter lays these beside each point: the ground contact and tarmac share, and the up.
    const Vec3f extra(contact, surfaceShares[SP_TARMAC], 0.0f);
    // These two ranges carry data here, not motion. Both ends are equal because a random spread
    // would falsify the values stored with the track.
    trail->SetAccelerationRange(extra, extra);
    trail->SetVelocityRange(groundUp, groundUp);
}

void SpecialEffectsWheelEmitter_G::TuneWater(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    // Off tarmac, rain alone or water up to 0.1 m deep throws mud, which takes the ground's colour
    // and the size factor 5129. Deeper water, and any water on tarmac, gives plain spray.
    const bool muddy = !f.ground.tarmac && waterDepth <= 0.1f;
    Float4 c = muddy ? Float4{groundColour.x * TuneP(5127), groundColour.y * TuneP(5127), groundColour.z * TuneP(5127), TuneP(5128)}
                     : Float4{TuneP(5118), TuneP(5118), TuneP(5118), TuneP(5122)};
    SetWheelColour(*water, c);
    const Vec3f u = velocity * TuneP(5123);
    float s1 = std::max(TuneP(5111) * f.spinF, TuneP(5111));
    float s2 = std::max(TuneP(5112) * f.spinF, TuneP(5112));
    // Collects the size factors. Tarmac, no standing water, rain of 0.5 and a sine of 1 give 0.75
    // * 0.75 * 1.2 = 0.675.
    float k = 1.0f;
    if (f.ground.tarmac)
        k *= 0.75f;
    if (waterDepth <= 0.0f)
        k *= (f.rain + 1.0f) * 0.5f;
    // Swings the size by a fifth either way, so that steady driving does not give a uniform spray.
    k *= 1.0f + 0.2f * std::sin(phase);
    // The floor of 0.1 comes before mud and waterScale, which can still take the final size lower.
    s1 = std::max(s1 * k, 0.1f);
    s2 = std::max(s2 * k, 0.1f);
    const float mud = muddy ? TuneP(5129) : 1.0f;
    water->SetSizeRange(s1 * mud * waterScale, s2 * mud * waterScale);
    const float life = WheelLerp(TuneP(5115), TuneP(5116), f.spinF);
    water->SetLifeRange(life, life);
    const float spacing = WheelLerp(TuneP(5113), TuneP(5114), f.spinF);
    water->SetStepRange(spacing, spacing);
    water->SetRotationRange(-TuneP(5125), TuneP(5125));
    water->SetRotationSpeedRange(0.5f * TuneP(5126), TuneP(5126));
    water->SetOffsetRange(f.offset, f.offset);
    SetWheelAcceleration(*water, WheelDrag(u, 5115, 5124, WheelLerp(TuneP(5120), TuneP(5121), f.spinF)));
    SetWheelVelocity(*water, burnout ? burnoutDirection * 4.5f : u);
    SetWheelEmission(*water, burnout);
}

// The pause at the end acts below a spin of 5.25, which is 0.15 of full spin. On dry grass the
// next frame's choice starts the emitter again, so the test is made afresh each frame.
void SpecialEffectsWheelEmitter_G::TuneGrass(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    grass->SetColourRange(WheelGroundColour(f.hsv, 0.7f, TuneP(5280) - TuneP(5281), 1.0f),
                          WheelGroundColour(f.hsv, 0.7f, TuneP(5280) + TuneP(5281), 1.0f));
    // Size and sideways speed both come from this, so a slower wheel throws smaller blades more
    // gently.
    const float base = TuneP(5288) * f.spinF;
    grass->SetSizeRange(WheelClamp(base - TuneP(5287), TuneP(5289), TuneP(5290)) * grassScale,
                        WheelClamp(base + TuneP(5287), TuneP(5289), TuneP(5290)) * grassScale);
    grass->SetParticlesPerSpawn(1);
    grass->SetLifeRange(TuneP(5283), TuneP(5284));
    const float spacing = WheelLerp(TuneP(5285), TuneP(5286), f.spinF);
    grass->SetStepRange(spacing, spacing);
    SetWheelAcceleration(*grass, Vec3f(0.0f, TuneP(5293), 0.0f));
    grass->SetRotationSpeedRange(0.1f, TuneP(5294));
    // Outside a burnout x and z span g to -g, so the blades scatter to both sides instead of
    // following the wheel; the vertical speed 5292 has no spread.
    const float g = base * TuneP(5282);
    if (burnout)
        SetWheelVelocity(*grass, burnoutDirection * 4.5f);
    else
        grass->SetVelocityRange(Vec3f(g, TuneP(5292), g), Vec3f(-g, TuneP(5292), -g));
    grass->SetOffsetRange(f.offset, f.offset);
    SetWheelEmission(*grass, burnout);
    // Slow wheels tear no grass, but the settings above still follow the wheel.
    if (f.spinF < 0.15f)
        grass->Pause();
}

void SpecialEffectsWheelEmitter_G::TuneSimpleDust(const Frame& f)
{
    const bool burnout = state == kWheelBurnout;
    simpleDust->SetColourRange(WheelGroundColour(f.hsv, 1.0f, TuneP(5368), TuneP(5364)),
                               WheelGroundColour(f.hsv, 1.0f, TuneP(5368), TuneP(5365)));
    // 5370 is added after the scaling, so it acts even when the vehicle stands still.
    const Vec3f u(velocity.x * TuneP(5372), velocity.y * TuneP(5372) + TuneP(5370), velocity.z * TuneP(5372));
    SetWheelAcceleration(*simpleDust, WheelDrag(u, 5360, 5373, TuneP(5371)));
    SetWheelVelocity(*simpleDust, burnout ? burnoutDirection * 2.25f : u);
    // Born at the emitter's own point, since in simple mode one dust source serves the whole
    // vehicle and no wheel side applies.
    simpleDust->SetOffsetRange(Vec3f(), Vec3f());
    // lifeK here and spacingK below thin the dust together: at 0.75 and 1.4, about 0.54 of the
    // usual particles are alive at once at a given speed.
    simpleDust->SetLifeRange(TuneP(5360) * f.lifeK, TuneP(5361) * f.lifeK);
    simpleDust->SetSizeRange(TuneP(5362), TuneP(5363));
    simpleDust->SetStepRange(TuneP(5366) * f.spacingK, TuneP(5367) * f.spacingK);
    simpleDust->SetRotationRange(-TuneP(5374), TuneP(5374));
    simpleDust->SetRotationSpeedRange(-TuneP(5375), TuneP(5375));
    SetWheelEmission(*simpleDust, burnout);
}

void SpecialEffectsWheelEmitter_G::TuneSimpleWater(const Frame& f)
{
    // The same 0.5 test as in ClassifyWheelGround. Spray from tarmac starts from white, and either
    // base is then scaled by 5348.
    const Float4 base = surfaceShares[SP_TARMAC] > 0.5f ? Float4{1.0f, 1.0f, 1.0f, 1.0f} : groundColour;
    SetWheelColour(*simpleWater, Float4{base.x * TuneP(5348), base.y * TuneP(5348), base.z * TuneP(5348), TuneP(5344)});
    const Vec3f u = velocity * TuneP(5355);
    SetWheelVelocity(*simpleWater, u);
    // The floor keeps slow wheels from giving vanishing spray: with 5342 at 4, a spinF of 0.1
    // gives 0.4, raised to 0.5.
    simpleWater->SetSizeRange(std::max(TuneP(5342) * f.spinF, 0.5f), std::max(TuneP(5343) * f.spinF, 0.5f));
    const float life = WheelLerp(TuneP(5340), TuneP(5341), f.spinF) * f.lifeK;
    simpleWater->SetLifeRange(life, life);
    const float spacing = WheelLerp(TuneP(5346), TuneP(5347), f.spinF) * f.spacingK;
    simpleWater->SetStepRange(spacing, spacing);
    simpleWater->SetRotationRange(-TuneP(5353), TuneP(5353));
    simpleWater->SetRotationSpeedRange(-TuneP(5354), TuneP(5354));
    simpleWater->SetOffsetRange(f.offset, f.offset);
    SetWheelAcceleration(*simpleWater, WheelDrag(u, 5340, 5356, WheelLerp(TuneP(5351), TuneP(5352), f.spinF)));
    // A burnout changes only the emission here; the velocity remains a share of the vehicle's,
    // unlike in TuneSimpleDust.
    SetWheelEmission(*simpleWater, state == kWheelBurnout);
}
