/*
 * Turns one wheel's stored inputs into start, pause and tuning calls on sub-emitters that live in
 * the effects manager's lists. CreateSubEmitters builds either the simple pair or the five normal
 * ones, so the simple flag must be settled before it and stay put. In a frame, SetPosition records
 * how far the wheel went; RunWheelEffects then classifies the ground, picks which sub-emitters
 * run, works out the movement state and hands the shared values to the tuning.
 */
#include "game/weather/SpecialEffectsWheelEmitter_G.h"

#include "engine/maths/Quat.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsWheelTuning.h"

#include <algorithm>
#include <cmath>

namespace {

using WheelChoice = WheelSubEmitterChoice;
using WheelParticleEmitter = SpecialEffectsWheelEmitter_G::ParticleEmitter;

constexpr float kWheelPi = 3.14159265f;
// Divides both the speed in SetVelocity and the wheel spin in RunWheelEffects, so a change moves
// both factors.
constexpr float kWheelFullSpeed = 35.0f;
// Sub-emitters that emit by distance; ballistic particles that die at the end of their life.
constexpr uint32_t kWheelByDistance = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>::kSpawnByDistance;
constexpr uint8_t kWheelBallistic = 3;
constexpr int32_t kWheelParticleLayer = 14;

// The rule of standing water: only the spray runs.
void ChooseUnderWater(WheelChoice& c)
{
    c.dust = WheelChoice::kStop;
    c.trail = WheelChoice::kStop;
    c.rocks = WheelChoice::kStop;
    c.grass = WheelChoice::kStop;
    c.water = WheelChoice::kStart;
}

// Off tarmac the rocks keep their state, and where grass holds half the ground or more the spray
// does too, because those fields stay at kLeave. Heavy rain then overwrites all five fields, so
// rain of 0.6 on tarmac ends up the same as standing water.
void ChooseInRain(WheelChoice& c, const WheelGround& g, bool heavyRain)
{
    c.dust = WheelChoice::kStop;
    c.grass = WheelChoice::kStop;
    if (g.tarmac) {
        c.trail = WheelChoice::kStop;
        c.water = WheelChoice::kStart;
        c.rocks = WheelChoice::kStop;
    } else if (g.grassShare < 0.5f) {
        c.trail = WheelChoice::kStart;
        c.water = WheelChoice::kStart;
    } else {
        c.trail = WheelChoice::kStop;
    }
    if (heavyRain)
        ChooseUnderWater(c);
}

// The order of the tests decides mixed cases: grass is asked first, and sand and snow share the
// last branch.
void ChooseOnGround(WheelChoice& c, const WheelGround& g, int32_t state, bool simple)
{
    // A standing wheel raises no dust on bare ground, sand or snow; on bare ground its track runs
    // on regardless.
    const int8_t stopIdle = state == kWheelIdle ? WheelChoice::kStop : WheelChoice::kStart;
    if (g.grassy) {
        // The values go by position: dust, water, trail, rocks, grass. Reordering the struct's
        // fields would silently change this line.
        c = WheelChoice{WheelChoice::kStop, WheelChoice::kStop, WheelChoice::kStop, WheelChoice::kStop, WheelChoice::kStart};
        if (simple)
            c.grass = WheelChoice::kLeave;
    } else if (g.tarmac) {
        c.water = c.rocks = c.grass = WheelChoice::kStop;
        // A burnout smokes but lays no track, since the wheel stays on the spot; a moving skid
        // does both and plain rolling neither.
        c.dust = state == kWheelSkidding || state == kWheelBurnout ? WheelChoice::kStart : WheelChoice::kStop;
        c.trail = state == kWheelSkidding ? WheelChoice::kStart : WheelChoice::kStop;
    } else if (g.stony) {
        // Simple mode has no stones emitter, so dust stands in. The trail is not set here, so a
        // track goes on as it was.
        c.dust = simple ? WheelChoice::kStart : WheelChoice::kStop;
        c.water = c.grass = WheelChoice::kStop;
        c.rocks = WheelChoice::kStart;
    } else if (g.bare) {
        c.water = c.rocks = c.grass = WheelChoice::kStop;
        c.dust = stopIdle;
        c.trail = WheelChoice::kStart;
    } else {
        c.water = c.rocks = c.grass = WheelChoice::kStop;
        c.dust = c.trail = stopIdle;
    }
}

} // namespace

// A group needs strictly more than half. Flat rock 0.3 and small stones 0.3 add up to 0.6, which
// is stony; tarmac 0.5 and flat grass 0.5 pass no test, so that ground is bare although grassShare
// reads 0.5.
WheelGround ClassifyWheelGround(const float* w)
{
    WheelGround g;
    g.tarmac = w[SP_TARMAC] > 0.5f;
    g.stony = !g.tarmac && w[SP_ROUGHDIRTROAD] + w[SP_FLATROCK] + w[SP_ROUGHROCK] + w[SP_SMALLSTONES] > 0.5f;
    g.sandy = !g.tarmac && !g.stony && w[SP_BIGSTONES] + w[SP_FLATSAND] + w[SP_ROUGHSAND] > 0.5f;
    g.snowy = !g.tarmac && !g.stony && !g.sandy &&
              w[SP_FLATHARDSNOW] + w[SP_ROUGHHARDSNOW] + w[SP_SOFTSNOW] > 0.5f;
    g.grassShare = w[SP_FLATGRASS] + w[SP_ROUGHGRASS];
    g.grassy = g.grassShare > 0.5f;
    g.bare = !g.tarmac && !g.stony && !g.sandy && !g.snowy && !g.grassy;
    return g;
}

// Water outranks rain and rain outranks the ground, so the movement state matters only when it is
// dry.
WheelSubEmitterChoice ChooseWheelSubEmitters(const float* shares, float waterDepth, float rain, int32_t state,
                                             bool simple, const FxDebugFlags& toggles)
{
    const WheelGround g = ClassifyWheelGround(shares);
    WheelChoice c;
    if (waterDepth > 0.0f)
        ChooseUnderWater(c);
    else if (rain > 0.1f)
        ChooseInRain(c, g, rain > 0.5f);
    else
        ChooseOnGround(c, g, state, simple);
    // The toggles follow the rules because they can only stop: a non-zero one keeps what the rules
    // chose. Grass has no toggle.
    if (toggles.dustProjections == 0)
        c.dust = WheelChoice::kStop;
    if (toggles.rockProjections == 0)
        c.rocks = WheelChoice::kStop;
    if (toggles.waterProjections == 0)
        c.water = WheelChoice::kStop;
    if (toggles.wheelTrails == 0)
        c.trail = WheelChoice::kStop;
    // Comes last so that a toggle's stop is undone for these three, which CreateSubEmitters does
    // not make in simple mode.
    if (simple)
        c.trail = c.rocks = c.grass = WheelChoice::kLeave;
    return c;
}

// The trailing parentheses zero the shares, so a wheel updated before they are written counts as
// bare ground.
SpecialEffectsWheelEmitter_G::SpecialEffectsWheelEmitter_G() : surfaceShares(new float[kWheelSurfaceCount]())
{
}

// The sub-emitter pointers are not deleted here, because the manager's lists hold those emitters;
// Stop is what releases them.
SpecialEffectsWheelEmitter_G::~SpecialEffectsWheelEmitter_G() = default;

void SpecialEffectsWheelEmitter_G::Stop()
{
    if (paused == 0)
        Pause();
    stopping = 1;
    // Set at once, since this emitter has no particles of its own to wait for.
    finished = 1;
    // Released sub-emitters finish once their particles are gone; the manager deletes them then.
    for (SpecialEffectsBaseEmitter_G* e : {static_cast<SpecialEffectsBaseEmitter_G*>(simpleDust),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(simpleWater)})
        if (simple != 0 && e != nullptr)
            e->Stop();
    if (simple == 0)
        for (SpecialEffectsBaseEmitter_G* e : {static_cast<SpecialEffectsBaseEmitter_G*>(dust),
                                               static_cast<SpecialEffectsBaseEmitter_G*>(trail),
                                               static_cast<SpecialEffectsBaseEmitter_G*>(water),
                                               static_cast<SpecialEffectsBaseEmitter_G*>(rocks),
                                               static_cast<SpecialEffectsBaseEmitter_G*>(grass)})
            if (e != nullptr)
                e->Stop();
}

// Starts the whole set, whatever the ground; ApplyChoice must follow to pause what does not fit. A
// kLeave right after this therefore leaves that sub-emitter started.
void SpecialEffectsWheelEmitter_G::Start()
{
    // Only a real resume resets the count, so calling Start every frame does not.
    if (paused != 0) {
        paused = 0;
        spawnedSinceStart = 0;
    }
    if (simple != 0) {
        for (WheelParticleEmitter* e : {simpleDust, simpleWater})
            if (e != nullptr)
                e->Start();
        return;
    }
    for (SpecialEffectsBaseEmitter_G* e : {static_cast<SpecialEffectsBaseEmitter_G*>(dust),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(water),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(trail),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(rocks),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(grass)})
        if (e != nullptr)
            e->Start();
}

void SpecialEffectsWheelEmitter_G::Pause()
{
    paused = 1;
    if (simple != 0) {
        for (WheelParticleEmitter* e : {simpleDust, simpleWater})
            if (e != nullptr)
                e->Pause();
        return;
    }
    for (SpecialEffectsBaseEmitter_G* e : {static_cast<SpecialEffectsBaseEmitter_G*>(dust),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(water),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(trail),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(rocks),
                                           static_cast<SpecialEffectsBaseEmitter_G*>(grass)})
        if (e != nullptr)
            e->Pause();
}

// Call once a frame, before UpdateWheelEffects: the distance between the two positions is the
// frame's movement, and a second call with the same point would make it 0. Store trailPoint
// earlier still, as PinTrackEnd copies it.
void SpecialEffectsWheelEmitter_G::SetPosition(const Vec3f& p)
{
    previousPosition = position;
    position = p;
    if (simple != 0) {
        for (WheelParticleEmitter* e : {simpleDust, simpleWater})
            if (e != nullptr)
                e->SetPosition(p);
        return;
    }
    const Vec3f up{0.0f, 1.0f, 0.0f};
    // The lift follows the current size: at size 2 the dust is placed 1 m up and the three below
    // 0.8 m.
    if (dust != nullptr)
        dust->SetPosition(p + up * (0.5f * dust->size.current));
    for (WheelParticleEmitter* e : {water, rocks, grass})
        if (e != nullptr)
            e->SetPosition(p + up * (0.4f * e->size.current));
    PinTrackEnd(p);
}

// Keeps the newest end of the track at the wheel. The argument serves only the distance test,
// where the squared 4 means 2 m; the value written is trailPoint.
void SpecialEffectsWheelEmitter_G::PinTrackEnd(const Vec3f& p)
{
    if (trail == nullptr || trail->paused != 0 || trail->Particles().empty())
        return;
    SpecialEffectsRibbonTrail_G& record = trail->Particles().back();
    const uint32_t n = record.points.GetCount();
    // A growing record (motion mode 1) of two points or more whose end is near the wheel.
    if (record.motionMode != 1 || n < 2 || (record.points[n - 1] - p).LengthSq() >= 4.0f)
        return;
    record.points[n - 1] = trailPoint;
    // Moving the last point changes the segment from n - 2 to n - 1, so the rebuild must begin no
    // later than n - 2. With 5 points a pending 4 becomes 3, while a pending 1 stays. The n < 2
    // exit keeps this from going negative.
    record.firstPointToRebuild = std::min(record.firstPointToRebuild, static_cast<int32_t>(n) - 2);
}

void SpecialEffectsWheelEmitter_G::Update(float dt)
{
    // TuneWater takes the sine of this, so one wobble lasts about 1.57 s.
    phase += 4.0f * dt;
}

// Empty because the particles belong to the sub-emitters, which the manager holds in its own
// lists.
void SpecialEffectsWheelEmitter_G::Draw(SpecialEffectsManager_G&)
{
}

void SpecialEffectsWheelEmitter_G::SetVelocity(const Vec3f& v)
{
    velocity = v;
    // A speed of 17.5 gives 0.5, and 70 is capped at 1.
    speedFactor = std::min(v.Length() / kWheelFullSpeed, 1.0f);
}

namespace {

using WheelParticleEmitter = SpecialEffectsWheelEmitter_G::ParticleEmitter;

// Each curve comes with the same code wherever CreateSubEmitters uses it, so change the two as a
// pair. The returned pointer is for control only; the manager's list holds the emitter.
WheelParticleEmitter* MakeWheelSubEmitter(SpecialEffectsManager_G& manager, int32_t material, ParticleCurve a,
                                     uint16_t codeA, ParticleCurve b, uint16_t codeB, uint32_t drawFlags)
{
    auto* e = new WheelParticleEmitter();
    e->SetSpawnMode(kWheelByDistance);
    e->SetMotionMode(kWheelBallistic);
    e->SetParticleFlags(SpecialEffectsParticle_G::kExpiresWithAge);
    e->SetOpacityCurve(a, codeA);
    e->SetSizeCurve(b, codeB);
    e->SetMaterial(material);
    e->SetDrawLayer(kWheelParticleLayer);
    e->SetDrawFlags(drawFlags);
    e->handOver = 1;
    manager.AddEmitter(true, e);
    return e;
}

// The start values the first UpdateWheelEffects replaces: dust, stones and grass share them.
void SetWheelLooseGround(WheelParticleEmitter& e, int32_t lifeLow, int32_t spacingLow, float angle)
{
    // lifeLow and spacingLow each name the first of two consecutive parameters: 5070 reads 5070
    // for the low end and 5071 for the high one.
    e.SetSizeRange(1.6f, 2.5f);
    e.SetLifeRange(WheelParameter(lifeLow), WheelParameter(lifeLow + 1));
    e.SetStepRange(WheelParameter(spacingLow), WheelParameter(spacingLow + 1));
    e.SetVelocityRange(Vec3f(-0.9f, 0.3f, -0.9f), Vec3f(0.9f, 1.5f, 0.9f));
    e.SetColourRange(Float4{0.8f, 0.8f, 0.8f, 0.3f}, Float4{1.0f, 1.0f, 1.0f, 0.5f});
    e.SetOffsetRange(Vec3f(), Vec3f());
    // TuneDust and TuneGrass set no rotation range, so for them this angle outlasts the first
    // tuning; TuneRocks replaces it.
    e.SetRotationRange(-angle, angle);
}

} // namespace

// Call once: a second call would overwrite the pointers while the earlier emitters stayed in the
// manager's lists, out of reach of Pause and Stop.
void SpecialEffectsWheelEmitter_G::CreateSubEmitters(SpecialEffectsManager_G* into)
{
    SpecialEffectsManager_G* m = into != nullptr ? into : (manager != nullptr ? manager : GetSpecialEffectsManager());
    // The pointers then stay null, which the other methods test for before use.
    if (m == nullptr)
        return;
    if (simple != 0) {
        simpleDust = MakeWheelSubEmitter(*m, 46, &ParticleCurveFadeOutSquare, 0x0301, &ParticleCurveGrow, 0x0003, 0);
        simpleDust->SetRotationRange(-kWheelPi, kWheelPi);
        simpleWater = MakeWheelSubEmitter(*m, 46, &ParticleCurveFadeOut, 0x0101, &ParticleCurveRiseSqrt, 0x0401, 0);
        simpleWater->SetRotationRange(-kWheelPi, kWheelPi);
        return;
    }
    dust = MakeWheelSubEmitter(*m, 47, &ParticleCurveFadeOutSquare, 0x0301, &ParticleCurveGrowSqrt, 0x0403, 0x18);
    SetWheelLooseGround(*dust, 5070, 5072, 0.2f);
    rocks = MakeWheelSubEmitter(*m, 42, &ParticleCurveOne, 0, &ParticleCurveOne, 0, 0x18);
    SetWheelLooseGround(*rocks, 5090, 5092, kWheelPi);
    water = MakeWheelSubEmitter(*m, 43, &ParticleCurveFadeOutSquare, 0x0301, &ParticleCurveGrow, 0x0003, 0x10);
    water->SetColourRange(Float4{0.5f, 0.5f, 0.5f, 1.0f}, Float4{0.5f, 0.5f, 0.5f, 1.0f});
    grass = MakeWheelSubEmitter(*m, 44, &ParticleCurveFadeOut, 0x0101, &ParticleCurveGrowSqrt, 0x0403, 0x18);
    SetWheelLooseGround(*grass, 5070, 5072, kWheelPi);

    trail = new TrailEmitter();
    trail->SetSpawnMode(TrailEmitter::kSpawnOnce);
    trail->SetDrawFlags(1);
    trail->SetParticleFlags(0x1E);
    // PinTrackEnd moves only records in motion mode 1, so change the two together.
    trail->SetMotionMode(1);
    trail->SetOpacityCurve(&ParticleCurveOne, 0);
    trail->SetMaterial(15);
    trail->SetDrawLayer(27);
    trail->SetSizeRange(0.2f, 0.2f);
    trail->SetLifeRange(WheelParameter(5110), WheelParameter(5111));
    trail->SetColourRange(Float4{0.0f, 0.0f, 0.0f, 1.0f}, Float4{0.0f, 0.0f, 0.0f, 1.0f});
    m->AddTrailEmitter(trail);
}

void SpecialEffectsWheelEmitter_G::UpdateWheelEffects()
{
    RunWheelEffects();
}

void SpecialEffectsWheelEmitter_G::ApplyChoice(const WheelSubEmitterChoice& choice)
{
    const auto apply = [](SpecialEffectsBaseEmitter_G* e, int8_t what) {
        if (e == nullptr || what == WheelChoice::kLeave)
            return;
        if (what == WheelChoice::kStart)
            e->Start();
        else
            e->Pause();
    };
    if (simple != 0) {
        apply(simpleDust, choice.dust);
        apply(simpleWater, choice.water);
        return;
    }
    apply(dust, choice.dust);
    apply(water, choice.water);
    apply(trail, choice.trail);
    apply(rocks, choice.rocks);
    apply(grass, choice.grass);
}

SpecialEffectsWheelEmitter_G::Frame SpecialEffectsWheelEmitter_G::RunWheelEffects()
{
    Frame f;
    f.rain = EffectsRainAmount();
    f.ground = ClassifyWheelGround(surfaceShares.get());
    // The choice reads state before it is recomputed below, so it follows the previous frame's
    // movement while the tuning sees the new one: a skid on tarmac that begins now starts its
    // smoke next frame. It must precede the tuning, which skips paused sub-emitters.
    ApplyChoice(ChooseWheelSubEmitters(surfaceShares.get(), waterDepth, f.rain, state, simple != 0, gFxDebugFlags));

    const float moved = (position - previousPosition).Length();
    // Either the slip exceeds parameter 5132, or the wheel spins faster than 5 while the vehicle
    // all but stands, below 0.1 m/s.
    skidding = WheelParameter(5132) < skidAmount || (velocity.Length() < 0.1f && std::fabs(wheelSpin) > 5.0f);
    // This compares distance per frame, not speed, so the same speed yields a smaller value at a
    // higher frame rate.
    moving = WheelParameter(5131) < moved;
    state = moving != 0 ? (skidding != 0 ? kWheelSkidding : kWheelMoving) : (skidding != 0 ? kWheelBurnout : kWheelIdle);

    f.hsv = WheelGroundHsv(groundColour);
    f.axleWorld = Quat::RotateVector(orientation, axle);
    // A zero axle is left alone, since normalising it would divide by zero; the offset is then
    // zero too.
    if (f.axleWorld.LengthSq() > 0.0f)
        f.axleWorld.Normalize();
    f.offset = f.axleWorld * (wheelWidth * 0.5f);
    // Zero spin gives a zero direction, so a burnout flagged by skidAmount alone gets no throw
    // from it.
    const float sign = wheelSpin > 0.0f ? 1.0f : (wheelSpin < 0.0f ? -1.0f : 0.0f);
    burnoutDirection = f.axleWorld * -sign;
    f.spinF = std::min(std::fabs(wheelSpin) / kWheelFullSpeed, 1.0f);
    // The player gets 1; others reach 1 at a sortDistance of 2500. At 1250, c is 0.5, lifeK 0.75
    // and spacingK 1.4; at 0 they are 0.5 and 1.8. Only the simple tuning uses the two factors.
    const float c = isPlayer != 0 ? 1.0f : std::clamp(sortDistance * 0.0004f, 0.0f, 1.0f);
    f.lifeK = (c + 1.0f) * 0.5f;
    f.spacingK = 1.0f + 0.8f * (1.0f - c);
    if (simple != 0)
        TuneSimple(f);
    else
        TuneNormal(f);
    return f;
}
