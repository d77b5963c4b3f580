/*
 * Drives the visible part of one tornado through shared meshes. The constructor finds or creates
 * the four cloud decks and the funnel of its size in the manager's mesh list, so later tornadoes
 * reuse them. Update fades, raises the top, refreshes the tuning and queues one instance on the
 * funnel and on the first two decks. Height, strength and alpha belong to the shared funnel, so
 * the last tornado of a size to update decides them. The owner has to write base before the first
 * Update, which starts the top and the movement tracking from it.
 */
#include "game/weather/SpecialEffectsTornado_G.h"

#include "engine/kernel/Globals.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsCloudTop_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsTornadoMesh_G.h"

#include <algorithm>
#include <cmath>

namespace {

/// Each deck: half size, extents A and B, profile height scale, height offset, spin rate, weight.
struct TornadoCloudTop {
    float halfSize, extentA, extentB, heightScale, heightOffset, spin, weight;
};
// Row i goes to the deck that FindCloudTop returns for index i, so the order matters. The spin of
// the first two rows lasts only until LoadTuning replaces it.
constexpr TornadoCloudTop kTornadoCloudTops[SpecialEffectsTornado_G::kCloudTops] = {
    {6000.0f, 4000.0f, 4000.0f, 0.0f, 500.0f, 0.2f, 1.0f},
    {2000.0f, 4000.0f, 4000.0f, 0.0f, 200.0f, 0.3f, 0.5f},
    {1500.0f, 1000.0f, 1000.0f, 10.0f, 350.0f, 0.2f, 0.25f},
    {1000.0f, 200.0f, 200.0f, 0.0f, 300.0f, 0.4f, 0.15f},
};

// The funnel top rises toward this height above the camera, at least this high above the base.
constexpr float kTornadoTopAboveCamera = 200.0f;
constexpr float kTornadoTopAboveBase = 600.0f;
constexpr float kTornadoTopApproach = 0.1f;
// The funnel reaches past the top into the cloud deck.
constexpr float kTornadoFunnelIntoCloud = 250.0f;

Float4 TornadoRotationRegister(const Quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

} // namespace

SpecialEffectsTornado_G::SpecialEffectsTornado_G(bool isBig) : SpecialEffectsTornado_G(isBig, GetSpecialEffectsManager()) {}

// With a null manager, funnel stays null and Update does nothing beyond the fade.
SpecialEffectsTornado_G::SpecialEffectsTornado_G(bool isBig, SpecialEffectsManager_G* manager)
    : big(isBig), effects(manager)
{
    if (effects != nullptr) {
        for (int32_t i = 0; i < kCloudTops; ++i) {
            SpecialEffectsCloudTop_G* deck = FindCloudTop(*effects, i);
            if (deck == nullptr) {
                deck = new SpecialEffectsCloudTop_G;
                if (gData.renderer != nullptr)
                    deck->Build(*gData.renderer);
                // The new deck has to land behind those already listed, since later lookups find
                // it by its place among them.
                effects->AddMesh(deck);
            }
            const TornadoCloudTop& s = kTornadoCloudTops[i];
            deck->halfSize = s.halfSize;
            deck->spareA = s.extentA;
            deck->spareB = s.extentB;
            deck->heightScale = s.heightScale;
            deck->baseHeight = s.heightOffset;
            deck->spinSpeed = s.spin;
            deck->vertexValue = s.weight;
        }
        funnel = FindFunnel(*effects, big);
        if (funnel == nullptr) {
            funnel = new SpecialEffectsTornadoMesh_G(big, effects);
            // Needs funnel assigned and the decks listed, as it writes to both. Running it here
            // puts the tuning in place before Init.
            LoadTuning();
            funnel->height = 400.0f;
            funnel->wobbleAmplitude = 2.0f;
            funnel->spinRate = 0.05f;
            if (gData.renderer != nullptr)
                funnel->Init(*gData.renderer);
            effects->AddMesh(funnel);
        }
    }
    ReadFadeRates();
}

SpecialEffectsTornado_G::~SpecialEffectsTornado_G()
{
    dustEmitter.Stop();
}

SpecialEffectsTornadoMesh_G* SpecialEffectsTornado_G::FindFunnel(SpecialEffectsManager_G& manager, bool ofBig)
{
    for (SpecialEffectsMesh_G* mesh : manager.meshes)
        if (auto* f = dynamic_cast<SpecialEffectsTornadoMesh_G*>(mesh); f != nullptr && f->big == ofBig)
            return f;
    return nullptr;
}

SpecialEffectsCloudTop_G* SpecialEffectsTornado_G::FindCloudTop(SpecialEffectsManager_G& manager, int32_t index)
{
    int32_t seen = 0;
    // The cast is tested first, so only cloud tops advance the counter: in a list of funnel, deck,
    // deck, index 1 gives the third mesh.
    for (SpecialEffectsMesh_G* mesh : manager.meshes)
        if (auto* deck = dynamic_cast<SpecialEffectsCloudTop_G*>(mesh); deck != nullptr && seen++ == index)
            return deck;
    return nullptr;
}

void SpecialEffectsTornado_G::ReadFadeRates()
{
    // The 0.01 floor prevents a division by zero and caps the rate at 100 per second; a time of 2
    // s gives 0.5 per second.
    fadeInRate = 1.0f / std::max(0.01f, FxTankParameter(kFadeInTime));
    fadeOutRate = 1.0f / std::max(0.01f, FxTankParameter(kFadeOutTime));
}

void SpecialEffectsTornado_G::LoadTuning()
{
    if (funnel == nullptr)
        return;
    SpecialEffectsTornadoMesh_G::Tuning& t = funnel->tuning;
    t.radiusGrowth = FxTankParameter(big ? kRadiusGrowthBig : kRadiusGrowthSmall);
    t.baseRadius = FxTankParameter(big ? kBaseRadiusBig : kBaseRadiusSmall);
    t.fragmentSizeBase = FxTankParameter(big ? kFragmentSizeBig : kFragmentSizeSmall);
    t.fragmentOrbitRadius = FxTankParameter(big ? kFragmentOrbitBig : kFragmentOrbitSmall);
    t.fragmentHeightScale = FxTankParameter(big ? kFragmentHeightBig : kFragmentHeightSmall);
    t.fragmentRadiusBase = FxTankParameter(big ? kFragmentRadiusBig : kFragmentRadiusSmall);
    t.scrollSpeed = FxTankParameter(big ? kScrollBig : kScrollSmall);
    t.stepLow = FxTankParameter(big ? kStepLowBig : kStepLowSmall);
    t.stepHigh = FxTankParameter(big ? kStepHighBig : kStepHighSmall);
    t.textureHeight = FxTankParameter(big ? kTextureHeightBig : kTextureHeightSmall);
    t.wobbleUnit = big ? 200.0f : 250.0f;
    if (effects == nullptr)
        return;
    const float spin = FxTankParameter(big ? kCloudSpinBig : kCloudSpinSmall);
    if (SpecialEffectsCloudTop_G* deck = FindCloudTop(*effects, 0))
        deck->spinSpeed = spin;
    // A table spin of 0.2 gives 0.2 for deck 0 and 0.3 here. Both funnel sizes use these decks, so
    // the last tornado to load its tuning sets their spin.
    if (SpecialEffectsCloudTop_G* deck = FindCloudTop(*effects, 1))
        deck->spinSpeed = 1.5f * spin;
}

void SpecialEffectsTornado_G::CreateDustEmitter()
{
    if (effects == nullptr || dustEmitter)
        return;
    auto* e = new DustEmitter;
    effects->AddEmitter(true, e);
    dustEmitter.Attach(e);
    e->SetSpawnMode(DustEmitter::kSpawnTimed | DustEmitter::kSpawnFar);
    e->SetParticlesPerSpawn(3);
    e->SetIntervalRange(0.01f, 0.1f);
    e->SetLifeRange(2.0f, 3.4f);
    e->SetSizeRange(0.0f, 3.0f);
    e->SetDrawFlags(DustEmitter::kDrawSorted);
    e->SetParticleFlags(1);
    e->SetMotionMode(3);
    e->SetSizeCurve(&ParticleCurveGrow);
    e->SetMaterial(kDustMaterial);
    e->SetPosition({});
    e->SetDrawLayer(kDustLayer);
    e->Start();
}

void SpecialEffectsTornado_G::Update(float dt)
{
    ReadFadeRates();
    // Either fade continues from the current alpha. At 0 the state stays kFadingOut, whereas a
    // finished fade in moves on to kShown.
    if (fadeState == kFadingOut) {
        alpha = std::max(0.0f, alpha - fadeOutRate * dt);
    } else if (fadeState == kFadingIn) {
        alpha = std::min(1.0f, alpha + fadeInRate * dt);
        if (alpha >= 1.0f)
            fadeState = kShown;
    } else {
        alpha = 1.0f;
    }
    if (funnel == nullptr)
        return;
    funnel->alpha = alpha;
    // The first tornado to update after a draw empties the old instances, and Clear also resets
    // drawn, so the next ones of this size add to the list instead of wiping it.
    if (funnel->drawn != 0)
        funnel->Clear();

    // Without this the first update would count the jump from the initial previousBase as movement
    // and twist the funnel by it.
    if (placed == 0)
        previousBase = base;
    const Vec3f moved = base - previousBase;
    funnel->twist += moved.LengthXZ() * FxTankParameter(kTwistPerMetre);
    funnel->secondTwist += std::fabs(moved.y) * FxTankParameter(kSecondTwistPerMetre);
    previousBase = base;

    Vec3f camera;
    const bool hasCamera = GetLocalPlayerCameraPosition(camera);
    // Base at 100 and camera at 900 give max(700, 1100) = 1100, and later a settled funnel height
    // of 1100 - 100 + 250 = 1250. Without a camera the target is 700.
    const float target = std::max(base.y + kTornadoTopAboveBase, hasCamera ? camera.y + kTornadoTopAboveCamera : base.y + kTornadoTopAboveBase);
    if (placed == 0)
        top = Vec3f(base.x, target, base.z);
    top.x = base.x;
    top.z = base.z;
    // Closes a tenth of the gap per second: a gap of 400 m and dt 0.5 move the top by 20 m.
    top.y += (target - top.y) * kTornadoTopApproach * dt;
    placed = 1;

    LoadTuning();
    funnel->strength = strength;
    funnel->height = top.y - base.y + kTornadoFunnelIntoCloud;
    funnel->AddInstance(base, TornadoRotationRegister(instanceData));
    // The dust emitter only emits between its creation and this first update: kept as the game
    // has always shown it.
    if (DustEmitter* dust = dustEmitter.Get()) {
        dust->SetPosition(base);
        dust->Stop();
    }
    // effects needs no check here: the constructor sets funnel only when there is a manager, and a
    // null funnel has already returned.
    for (int32_t i = 0; i < 2; ++i) {
        SpecialEffectsCloudTop_G* deck = FindCloudTop(*effects, i);
        if (deck == nullptr)
            continue;
        if (deck->drawn != 0)
            deck->Clear();
        deck->basePositions.Add(Vec3f(base.x + funnel->topOffset.x, top.y, base.z + funnel->topOffset.z));
        // The deck receives the rotation through its colour list, one entry for each position
        // added above, so both lists have to grow together.
        deck->baseColours.Add(TornadoRotationRegister(instanceData));
    }
}
