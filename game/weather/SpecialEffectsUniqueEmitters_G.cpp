/*
 * Keeps one set of impact emitters and screen overlays and feeds them from game events and the
 * local player's vehicle. Init creates them, hands them to the manager and keeps plain pointers;
 * it has to run once before Update, which uses the screens directly. The Fire methods and
 * BurstOverBox spawn particles on demand, while Update runs timers that add rain drops, splashes
 * and mud to the screens.
 */
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"

#include "engine/kernel/ParameterStore.h"
#include "engine/maths/WellRandom.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsProjection_G.h"

namespace {

constexpr uint8_t kUniqueStraight = 0;
constexpr uint8_t kUniqueBallistic = 3;
constexpr uint16_t kUniqueFadeCode = 0x0D01;
constexpr int32_t kUniqueLayer = 22;
// Wheels 0, 1 and 4 are on the left, 2, 3 and 5 on the right.
constexpr bool kUniqueRightWheel[LocalVehicleAgentReading::kWheels] = {false, false, true, true, false, true};

// Returns 0 without a table, so the timer ranges and the splash speed limit read through it become
// 0 as well.
float UniqueParameter(int32_t n)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(n) : 0.0f;
}

template <class E>
void SetUniqueCommon(E& e, float life0, float life1, ParticleCurve fade, int32_t layer)
{
    e.SetParticlesPerSpawn(1);
    e.SetLifeRange(life0, life1);
    e.SetOffsetRange(Vec3f(), Vec3f());
    e.SetParticleFlags(SpecialEffectsParticle_G::kExpiresWithAge);
    e.SetOpacityCurve(fade, kUniqueFadeCode);
    e.SetSizeCurve(&ParticleCurveOne, 0);
    e.SetDrawLayer(layer);
    e.SetPosition(Vec3f());
}

SpecialEffectsUniqueEmitters_G::ParticleEmitter* MakeUniqueImpact(SpecialEffectsManager_G& m, float size0, float size1,
                                                            float alpha, int32_t material)
{
    auto* e = new SpecialEffectsUniqueEmitters_G::ParticleEmitter();
    SetUniqueCommon(*e, 0.7f, 1.0f, &ParticleCurveFadeOutSoft, kUniqueLayer);
    e->SetSpawnMode(SpecialEffectsUniqueEmitters_G::ParticleEmitter::kSpawnByDistance);
    e->SetSizeRange(size0, size1);
    e->SetStepRange(1.0f, 1.0f);
    e->SetIntervalRange(0.01f, 0.03f);
    // Equal y ends fix the fall at 0.05 while x and z vary. These are starting values, which
    // FireUnique replaces.
    e->SetVelocityRange(Vec3f(-0.5f, -0.05f, -0.5f), Vec3f(0.5f, -0.05f, 0.5f));
    e->SetColourRange(Float4{0.1f, 0.1f, 0.1f, alpha}, Float4{0.1f, 0.1f, 0.1f, alpha});
    e->SetMotionMode(kUniqueStraight);
    e->SetMaterial(material);
    m.AddEmitter(true, e);
    e->Start();
    return e;
}

// Position and velocity go in before Spawn so that the new particle can use them. The velocity
// range stays set afterwards, and BurstWithin, which sets none, spawns with it.
template <class E>
void FireUnique(E* e, const Vec3f& at, const Vec3f& low, const Vec3f& high)
{
    if (e == nullptr)
        return;
    e->SetPosition(at);
    e->SetVelocityRange(low, high);
    e->Spawn();
}

template <class E>
void BurstWithin(E* e, const Vec3f& low, const Vec3f& high, int32_t count)
{
    if (e == nullptr)
        return;
    // Each pass moves the emitter and spawns once; a count of 0 or less does nothing.
    for (int32_t i = 0; i < count; ++i) {
        // Braces draw x, y and z in that order, as a call's arguments would not be.
        e->SetPosition(Vec3f{RandomBetween(low.x, high.x), RandomBetween(low.y, high.y), RandomBetween(low.z, high.z)});
        e->Spawn();
    }
}

void PullUniqueColour(Float4& c, const Float4& toward)
{
    c.x += (toward.x - c.x) * 0.1f;
    c.y += (toward.y - c.y) * 0.1f;
    c.z += (toward.z - c.z) * 0.1f;
}

} // namespace

SpecialEffectsUniqueEmitters_G::~SpecialEffectsUniqueEmitters_G()
{
    // The manager deletes the released emitters; it owns the projections.
    if (sparks != nullptr)
        sparks->Stop();
    if (impactDust != nullptr)
        impactDust->Stop();
    if (impactDebris != nullptr)
        impactDebris->Stop();
}

void SpecialEffectsUniqueEmitters_G::Init(SpecialEffectsManager_G& manager)
{
    sparks = new RibbonEmitter();
    SetUniqueCommon(*sparks, 0.7f, 1.0f, &ParticleCurveFadeOutSoft, kUniqueLayer);
    sparks->SetSpawnMode(0);
    sparks->SetSizeRange(0.003f, 0.005f);
    // Equal ends make the acceleration constant: gravity, straight down.
    sparks->SetAccelerationRange(Vec3f(0.0f, -9.81f, 0.0f), Vec3f(0.0f, -9.81f, 0.0f));
    sparks->SetVelocityRange(Vec3f(-1.0f, -1.0f, -1.0f), Vec3f(1.0f, 1.0f, 1.0f));
    sparks->SetColourRange(Float4{10.0f, 10.0f, 4.0f, 1.0f}, Float4{10.0f, 10.0f, 4.0f, 1.0f});
    sparks->SetMotionMode(kUniqueBallistic);
    sparks->SetMaterial(0);
    manager.AddEmitter(true, sparks);
    sparks->Start();
    // The two impact emitters differ only in look: dust is larger and faint at alpha 0.2, debris
    // smaller and nearly opaque at 0.9.
    impactDust = MakeUniqueImpact(manager, 0.5f, 0.7f, 0.2f, 46);
    impactDebris = MakeUniqueImpact(manager, 0.3f, 0.5f, 0.9f, 1);

    mudScreen = new SpecialEffectsMudProjection_G();
    waterScreen = new SpecialEffectsWaterProjection_G();
    dirtScreen = new SpecialEffectsDirtScreen_G();
    manager.AddProjection(mudScreen);
    manager.AddProjection(waterScreen);
    manager.AddProjection(dirtScreen);
}

void SpecialEffectsUniqueEmitters_G::Update(float dt)
{
    UpdateDrops(dt);
    UpdateMud(dt);
}

void SpecialEffectsUniqueEmitters_G::UpdateDrops(float dt)
{
    Vec3f velocity;
    // Without a player velocity the overlay keeps its previous one, rain drops are still added and
    // splashes are skipped.
    const bool player = GetLocalPlayerVelocity(velocity);
    if (player)
        waterScreen->velocity = velocity;
    const float rain = EffectsRainAmount();
    if (rain >= 0.05f) {
        rainDropTimer -= dt;
        if (rainDropTimer <= 0.0f) {
            // Stretches the wait in light rain: with entry 5512 at 4, rain 1.0 gives factor 1 and
            // rain 0.25 gives 4, so a range of 0.1 to 0.2 s becomes 0.4 to 0.8 s.
            const float l = UniqueParameter(5512) * (1.0f - rain) + 1.0f;
            rainDropTimer = RandomBetween(UniqueParameter(5510) * l, UniqueParameter(5511) * l);
            waterScreen->AddQuad();
        }
    }
    splashTimer -= dt;
    // The timer restarts only when a splash is made, so once it has run out these conditions are
    // tested on each update until they hold.
    if (splashTimer > 0.0f || !player || velocity.Length() < UniqueParameter(5515))
        return;
    float depths[LocalVehicleAgentReading::kWheels] = {};
    int32_t count = 0;
    if (!GetLocalPlayerWheelWaterDepths(depths, count))
        return;
    uint8_t pairs[2] = {0, 0};
    // One wet wheel marks its whole side: wheels 1 and 4 give {1, 0}, wheels 0 and 2 give {1, 1}.
    for (int32_t w = 0; w < count; ++w)
        if (depths[w] > 0.01f)
            pairs[kUniqueRightWheel[w] ? 1 : 0] = 1;
    if (pairs[0] == 0 && pairs[1] == 0)
        return;
    splashTimer = RandomBetween(UniqueParameter(5513), UniqueParameter(5514));
    waterScreen->AddSplash(pairs[0], pairs[1]);
}

void SpecialEffectsUniqueEmitters_G::UpdateMud(float dt)
{
    mudTimer -= dt;
    Vec3f velocity;
    // Waits like the splash timer: it restarts only when mud is added, so slow driving or no wheel
    // dust delays the quad without starting a new interval.
    if (mudTimer > 0.0f || !GetLocalPlayerVelocity(velocity) || velocity.Length() < 3.0f)
        return;
    if (!IsLocalPlayerWheelDustRunning())
        return;
    mudTimer = RandomBetween(UniqueParameter(5520), UniqueParameter(5521));
    mudScreen->AddQuad();
}

void SpecialEffectsUniqueEmitters_G::FireSparks(const Vec3f& at, const Vec3f& low, const Vec3f& high)
{
    FireUnique(sparks, at, low, high);
}

void SpecialEffectsUniqueEmitters_G::FireImpactDust(const Vec3f& at, const Vec3f& low, const Vec3f& high)
{
    FireUnique(impactDust, at, low, high);
}

void SpecialEffectsUniqueEmitters_G::FireImpactDebris(const Vec3f& at, const Vec3f& low, const Vec3f& high)
{
    FireUnique(impactDebris, at, low, high);
}

void SpecialEffectsUniqueEmitters_G::BurstOverBox(const Vec3f& low, const Vec3f& high, int32_t dustCount,
                                                  int32_t debrisCount)
{
    // Counts of 3 and 2 make five spawns, each at its own random point, dust first.
    BurstWithin(impactDust, low, high, dustCount);
    BurstWithin(impactDebris, low, high, debrisCount);
}

// Tints mud and dirt only; the water overlay keeps its colour.
void SpecialEffectsUniqueEmitters_G::PullScreenColours(const Float4& colour)
{
    if (mudScreen != nullptr)
        PullUniqueColour(mudScreen->colour, colour);
    if (dirtScreen != nullptr)
        PullUniqueColour(dirtScreen->colour, colour);
}
