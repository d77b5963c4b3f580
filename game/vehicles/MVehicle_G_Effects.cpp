/*
 * Runs a vehicle's particle effects: exhaust smoke and flames, sparks, damage smoke, wheel dust
 * and tracks, and body scrapes. The display update calls UpdateExhaustAndDamageFx on unpaused
 * steps; that sets the effects up once a skeleton exists, then steers the emitters and the damage
 * effect. The slower step drives the axle and wheel emitters, which pause while contactThisFrame
 * is set. FeedContactEffect sets that flag and keeps a scrape alive, and the display update clears
 * the flag at its end. ReleaseEffects lets the emitters go and clears effectsReady, so a later
 * update can set them up again.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/collision/PhysContact.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsFlameEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// How the emitters' marks map here: the effects' Pause is the stopped state that Start leaves
// again; their Stop (through the hold) releases an emitter for good, and the manager deletes it
// once its particles are gone.

namespace {

using SmokeEmitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;
using RibbonEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>;

// Both wheel updates copy a whole row of wheelSurfaceShares into the emitter's surfaceShares by
// the row's size, so the two counts have to stay equal or the copy would not match the buffer.
static_assert(kSurfaceKinds == kWheelSurfaceCount, "a wheel's shares fill its emitter's buffer");

/// The bone-name slots that serve as exhausts on a rig without exhaust markers.
constexpr int32_t kExhaustBones[] = {50, 51, 52, 53, 67, 68, 69, 70, 71, 72, 73};
/// The effects' layer of the exhaust and scrape emitters.
constexpr int32_t kVehicleFxLayer = 21;
/// Entries of the effect material table: the atlas cell of the dust puffs, the flames, the sparkle.
constexpr int32_t kSmokeMaterial = 46;
constexpr int32_t kFlameMaterial = 13;
constexpr int32_t kScrapeMaterial = 0;
/// Smoke stops from this speed on; its alpha falls linearly to 0 there.
constexpr float kSmokeSpeed = 15.0f;
/// The top speed of the block (entry 618) is shown units an hour: true speed x 1.15 x 3.6.
constexpr float kShownToTrue = 0.8695652f * 0.2777778f;
constexpr float kPi = 3.14159265f;

// Reads a tuning entry anew at each call, so a changed table takes effect on the next frame.
// Without a table every entry reads as 0, which makes the smoke's size and alpha 0 as well.
float T(int32_t n)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(n) : 0.0f;
}

Node_Z* NodeOfInstance(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

// A vector too short to divide by its length gives -Z instead, so callers get a unit direction and
// no division by zero.
Vec3f Normalised(const Vec3f& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : Vec3f(0.0f, 0.0f, -1.0f);
}

/// Whether the wheel's probe rests on the world's fixed geometry (no other body) in the last step.
/// The mover marks only the generated terrain; a level's ground can be a mesh laid over it (the
/// sample world's is), where the wheels raise their dust and lay their tracks all the same.
bool WheelOnFixedGround(IT_Dyn_VehicleMove_G& mover, int32_t wheel)
{
    const ContactProbe* probe = mover.GetWheelContact(wheel);
    if (probe == nullptr)
        return false;
    const PhysContact* contacts = mover.GetContacts();
    // Contacts are matched by the probe's address. One with another body in it does not count, so
    // a wheel standing on another vehicle is not on fixed ground through that contact.
    for (int32_t i = 0; i < mover.GetContactCount(); ++i)
        if (contacts[i].probe == probe && contacts[i].other == nullptr)
            return true;
    return false;
}

// Builds one exhaust's smoke without starting it; the frame update decides whether it runs. The
// velocity, colour, interval, size, life and acceleration ranges are rewritten there while the
// smoke runs, so a change to those values here does not last. The curves, material, layer, spawn
// limit and start rotation are set here alone.
SmokeEmitter* MakeExhaustSmoke(SpecialEffectsManager_G& manager)
{
    auto* e = new SmokeEmitter();
    // Ballistic from the birth point: the exhaust's blow and the drift that each frame sets.
    e->SetMotionMode(3);
    e->SetOffsetRange(Vec3f(), Vec3f());
    e->SetVelocityRange(Vec3f(), Vec3f());
    e->SetColourRange(Float4{0.0f, 0.0f, 0.0f, 0.5f}, Float4{0.1f, 0.1f, 0.1f, 0.8f});
    e->SetSpawnMode(SmokeEmitter::kSpawnTimed);
    e->SetIntervalRange(0.03f, 0.08f);
    e->SetRibbonLengthRange(0.001f, 0.002f);
    e->maxSpawnCount = 8;
    e->SetSizeCurve(&ParticleCurveGrow, 0x0003);
    e->SetOpacityCurve(&ParticleCurveFadeOut, 0x0101);
    e->SetAccelerationRange(Vec3f(), Vec3f());
    e->SetParticleFlags(SpecialEffectsParticle_G::kExpiresWithAge | SpecialEffectsParticle_G::kExpiresFar);
    e->SetMaterial(kSmokeMaterial);
    e->SetDrawLayer(kVehicleFxLayer);
    e->SetRotationRange(-kPi, kPi);
    e->SetRotationSpeedRange(-T(5331), T(5331));
    manager.AddEmitter(true, e);
    return e;
}

// The flame is started here, yet the frame update pauses it as soon as the flame level is too low.
// Its length, size, direction and position come from that update.
SpecialEffectsFlameEmitter_G* MakeExhaustFlame(SpecialEffectsManager_G& manager)
{
    auto* e = new SpecialEffectsFlameEmitter_G();
    e->SetSpawnMode(0);
    e->SetParticlesPerSpawn(SpecialEffectsFlameEmitter_G::kQuads);
    e->SetDrawLayer(kVehicleFxLayer);
    e->SetMaterial(kFlameMaterial);
    manager.AddEmitter(true, e);
    e->Start();
    return e;
}

// The velocity range and position given here are first values: FeedContactEffect replaces both in
// the same call that creates the emitter. Life, size, colour and the downward pull of 5 stay as
// set here.
RibbonEmitter* MakeScrapeEmitter(SpecialEffectsManager_G& manager, const Vec3f& at)
{
    auto* e = new RibbonEmitter();
    e->SetSpawnMode(RibbonEmitter::kSpawnTimed);
    e->maxSpawnCount = 20;
    e->SetRibbonLengthRange(0.025f, 0.025f);
    e->SetIntervalRange(0.01f, 0.01f);
    e->SetAccelerationRange(Vec3f(0.0f, -5.0f, 0.0f), Vec3f(0.0f, -5.0f, 0.0f));
    e->SetLifeRange(0.1f, 0.3f);
    e->SetVelocityRange(Vec3f(-1.0f, -1.0f, -1.0f), Vec3f(1.0f, 1.0f, 1.0f));
    e->SetColourRange(Float4{15.0f, 15.0f, 8.0f, 1.0f}, Float4{15.0f, 15.0f, 8.0f, 1.0f});
    e->SetMotionMode(0);
    e->SetOpacityCurve(&ParticleCurveFadeOutSqrt, 0x0401);
    e->SetSizeCurve(&ParticleCurveFadeOut, 0x0101);
    e->SetParticleFlags(SpecialEffectsParticle_G::kExpiresWithAge);
    e->SetMaterial(kScrapeMaterial);
    e->SetPosition(at);
    e->SetDrawLayer(kVehicleFxLayer);
    e->SetOffsetRange(Vec3f(0.0f, -0.3f, 0.0f), Vec3f(0.0f, 0.3f, 0.0f));
    e->SetSizeRange(0.05f, 0.15f);
    manager.AddEmitter(true, e);
    e->Start();
    return e;
}

// Called when an emitter is created, so a later change to entries 670 to 675 does not reach
// emitters that already exist.
void SetWheelScales(SpecialEffectsWheelEmitter_G& e, const float* params)
{
    e.dustScale = params[670];
    e.grassScale = params[671];
    e.rockScale = params[672];
    e.waterScale = params[673];
    e.extraScales[0] = params[674];
    e.extraScales[1] = params[675];
}

/// Where the track point goes, then the emitter, the end of its track and its track.
void PlaceWheelEmitter(SpecialEffectsWheelEmitter_G& e, const Vec3f& at, const Vec3f& track)
{
    e.trailPoint = track;
    e.SetPosition(at);
    // A simple emitter, as the rear axle uses, keeps its trail where it is; for the others the
    // trail may be absent and is checked first.
    if (e.simple == 0 && e.trail != nullptr)
        e.trail->SetPosition(track);
}

} // namespace

// Named mounts take precedence over the fallback bones, and the two are never mixed. The clamp
// keeps the result within the exhaustSmoke and exhaustFlame arrays, which are walked up to
// kMaxExhausts.
int32_t MVehicle_G::ExhaustCount() const
{
    const int32_t n = hasExhaustMounts != 0 ? static_cast<int32_t>(exhaustMounts.GetCount()) : exhaustPartCount;
    return std::min(n, kMaxExhausts);
}

// Looks up the named exhaust and fire points on the rig. The old results are cleared before the
// skeleton check, so without a skeleton no exhaust mount is left over from an earlier rig.
void MVehicle_G::FindExhaustMounts()
{
    hasExhaustMounts = 0;
    exhaustMounts.Clear();
    Skel_Z* skeleton = GetBodySkeleton();
    if (skeleton == nullptr)
        return;
    for (int32_t n = 1; n <= kMaxExhausts; ++n) {
        char name[24];
        std::snprintf(name, sizeof(name), "SFX_EXHAUST%i", n);
        ExhaustMount mount;
        mount.key = NameKeyOf(name);
        Vec3f at;
        // The point itself is not kept, since it moves with the body; the search here tests that
        // the name exists. Gaps in the numbering are closed: if only numbers 1 and 3 exist, they
        // become mounts 0 and 1.
        if (skeleton->FindLinkPoint(mount.key, at)) {
            exhaustMounts.Add(mount);
            hasExhaustMounts = 1;
        }
    }
    fireMountKey = NameKeyOf("SFX_FIRE1");
    Vec3f at;
    Node_Z* link = nullptr;
    if (skeleton->FindLinkPoint(fireMountKey, at, &link) && link != nullptr) {
        fireMount = link->GetHandle();
        hasFireMount = 1;
    } else {
        hasFireMount = 0;
    }
}

// Finds the exhausts and attaches a smoke and a flame emitter to each. effectsReady is set only
// once there is a skeleton, so a call that comes too early changes little and the frame update
// tries again.
void MVehicle_G::InitEffects()
{
    FindExhaustMounts();
    contactThisFrame = 0;
    Skel_Z* skeleton = GetBodySkeleton();
    if (skeleton == nullptr)
        return;
    effectsReady = 1;
    exhaustPartCount = 0;
    for (const int32_t bone : kExhaustBones)
        if (skeleton->GetBoneBySlot(bone) != nullptr)
            exhaustParts[exhaustPartCount++] = bone;
    // A set-up again (after a reset of the display) lets the old emitters go first.
    for (int32_t k = 0; k < kMaxExhausts; ++k) {
        exhaustSmoke[k].Stop();
        exhaustFlame[k].Stop();
    }
    // The count depends on both searches above, the named mounts and the fallback bones, so it has
    // to be taken after them.
    const int32_t n = ExhaustCount();
    if (SpecialEffectsManager_G* manager = GetSpecialEffectsManager()) {
        for (int32_t k = 0; k < n; ++k) {
            exhaustSmoke[k].Attach(MakeExhaustSmoke(*manager));
            exhaustFlame[k].Attach(MakeExhaustFlame(*manager));
        }
    }
    engineBone = gData.animationManager != nullptr ? gData.animationManager->FindOrAddBoneName(NameKeyOf("Engine")) : -1;
    damageEffectKeys[0] = NameKeyOf("FX_CAR_Damage01");
    damageEffectKeys[1] = NameKeyOf("FX_CAR_Damage03");
}

void MVehicle_G::UpdateExhaustAndDamageFx(float dt)
{
    (void)dt;
    // engineLoad scales the smoke's size and gates the gear-change burst below, and both expect a
    // value from 0 to 1.
    engineLoad = std::clamp(engineLoad, 0.0f, 1.0f);
    Skel_Z* skeleton = GetBodySkeleton();
    if (skeleton == nullptr)
        return;
    // The body's libraries load after the set-up's console lines: the exhausts are found once
    // its skeleton is there.
    if (effectsReady == 0)
        InitEffects();
    // A scrape that was not fed since the last frame loses its emitter.
    for (size_t i = contactEffects.size(); i-- > 0;) {
        // The list is walked from the back, so that erasing an entry does not move one that is
        // still to be visited.
        ContactEffect& c = contactEffects[i];
        if (c.refreshed != 0) {
            c.refreshed = 0;
            continue;
        }
        c.emitter.Stop();
        contactEffects.erase(contactEffects.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const float speed = velocity.Length();
    // A block without a top speed is never at it.
    const float topSpeed = params[618] * kShownToTrue;
    // With entry 618 at 200 the true top speed is about 48.3, and this turns true above about
    // 45.9, which is 190 in shown units.
    const bool atTopSpeed = topSpeed > 0.0f && speed / topSpeed > 0.95f;
    int32_t gear = lastGear;
    // gear starts as lastGear, so if the call leaves it untouched no gear change is seen.
    GetLocalPlayerVehicleStateWord(gear);
    bool burst = false;
    // A gear change at a load of 0.4 or less keeps lastGear: a later press of the throttle bursts.
    if ((gear != lastGear && engineLoad > 0.4f) || atTopSpeed) {
        lastGear = gear;
        burst = true;
    }
    // Rises from 0 at a speed ratio of 0.9 to 1 at 0.95. The wheel factor below reaches 1 at a
    // compression of 0.02, so a lifted wheel 0 puts this part of the flame out. A ratio of 0.92
    // and a compression of 0.01 give 0.4 x 0.5 = 0.2, which stands unless backfireLevel is higher.
    const float u = std::clamp((GetLocalPlayerSpeedRatio() - 0.9f) * 20.0f, 0.0f, 1.0f);
    const float v = std::clamp(wheelCompression[0] * 50.0f, 0.0f, 1.0f);
    flameLevel = std::max(backfireLevel, u * v);

    const int32_t n = ExhaustCount();
    Node_Z* body = NodeOfInstance(bodyNode);
    if (hasExhaustMounts != 0 || hasFireMount != 0)
        skeleton->RefreshLocalLinks();
    // The square keeps weak flames small: a level of 0.2 gives 0.04, hence a length of 0.02 and a
    // size of 0.016. The threshold of 0.01 below corresponds to a level of 0.1.
    const float flame2 = flameLevel * flameLevel;
    const bool smokeOn = gFxDebugFlags.exhaustSmoke != 0 && visibleToCamera != 0 && speed < kSmokeSpeed;
    const bool flameOn = gFxDebugFlags.exhaustFlames != 0 && visibleToCamera != 0 && flame2 >= 0.01f;
    SpecialEffectsManager_G* manager = GetSpecialEffectsManager();
    for (int32_t k = 0; k < n; ++k) {
        SmokeEmitter* smoke = exhaustSmoke[k].Get();
        SpecialEffectsFlameEmitter_G* flame = exhaustFlame[k].Get();
        if (smoke != nullptr) {
            if (smokeOn)
                smoke->Start();
            else
                smoke->Pause();
        }
        if (flame != nullptr) {
            if (flameOn)
                flame->Start();
            else
                flame->Pause();
        }
        // The outlet is worked out even when both emitters are paused or absent, because the
        // sparks at the end of the loop need it. If the link or bone is not found, this exhaust
        // also gets no sparks in this frame.
        Vec3f at;
        Quat rotation;
        if (hasExhaustMounts != 0) {
            Node_Z* link = nullptr;
            if (!skeleton->FindLinkPoint(exhaustMounts[static_cast<uint32_t>(k)].key, at, &link))
                continue;
            rotation = link != nullptr ? link->worldRotation : orientation;
        } else {
            const BoneNode_Z* bone = skeleton->GetBoneBySlot(exhaustParts[k]);
            if (bone == nullptr || body == nullptr)
                continue;
            // The bone's local position is taken as relative to the body node, so the body's world
            // matrix carries it into the world.
            at = Mat4x4::TransformPoint(bone->localPosition, body->GetWorldMatrix());
            rotation = Quat::Mul(body->worldRotation, bone->localRotation);
        }
        // An exhaust blows along the negative Z axis of its own link or bone, not of the vehicle.
        const Vec3f d = Normalised(Quat::RotateVector(rotation, Vec3f(0.0f, 0.0f, -1.0f)));
        if (flame != nullptr && flame->paused == 0) {
            flame->SetFlameLength(flame2 * 0.5f);
            flame->SetSizeRange(flame2 * 0.4f, flame2 * 0.4f);
            flame->SetFlameDirection(d);
            flame->SetPosition(at);
            flame->SetBoost(atTopSpeed ? 1 : 0);
        }
        if (smoke != nullptr && smoke->paused == 0) {
            // Standing still gives the full T(5329), a speed of 7.5 gives half of it, and 15 gives
            // none.
            const float alpha = speed > kSmokeSpeed ? 0.0f : (1.0f - speed * 0.06666667f) * T(5329);
            // The size factor is 1 without load and grows with it: entry 51 at 0.4 and a load of
            // 0.5 give 0.4 x 0.5 x 1.5 + 1 = 1.3.
            const float f = params[51] * engineLoad * 1.5f + 1.0f;
            smoke->SetPosition(at);
            smoke->SetLifeRange(T(5320), T(5321));
            smoke->SetSizeRange(f * T(5323), f * T(5324));
            smoke->SetColourRange(Float4{T(5326), T(5326), T(5326), alpha}, Float4{T(5325), T(5325), T(5325), alpha});
            smoke->SetIntervalRange(T(5327), T(5328));
            smoke->SetRotationSpeedRange(-T(5331), T(5331));
            // Twelve hundredths of the vehicle's velocity are taken off, so the smoke trails
            // behind: at a speed of 10 it gets 1.2 against the motion. Equal ends of the range
            // leave no random spread.
            const Vec3f blow = d * T(5332) - velocity * 0.12f;
            smoke->SetVelocityRange(blow, blow);
            // For a positive T(5333) the acceleration points against the blow and slows the smoke
            // after it leaves the pipe.
            const Vec3f drift = d * -T(5333);
            smoke->SetAccelerationRange(drift, drift);
        }
        // At top speed the sparks are drawn at random per exhaust, and the threshold is divided by
        // their number: with two exhausts the draw must be below 1/32. More pipes therefore do not
        // mean more sparks overall. Otherwise a gear change fires all found exhausts once, in the
        // frame that sets burst.
        const bool sparks = atTopSpeed ? RandomF() * 16.0f < 1.0f / static_cast<float>(n) : burst;
        if (sparks) {
            ++exhaustBursts;
            if (manager != nullptr && manager->uniqueEmitters != nullptr)
                manager->uniqueEmitters->FireSparks(at, d - Vec3f(5.0f, 5.0f, 5.0f), d * 1.5f + Vec3f(5.0f, 5.0f, 5.0f));
        }
    }
    // Damage smoke is updated after the loop, when the links that its fire mount is read from have
    // been refreshed.
    UpdateDamageSmoke();
}

// Turns the worst damage value into a level: 0 below 0.6, 1 from 0.6 and 2 from 0.85. A change of
// level swaps the effect; an unchanged one is played again each time with start false, which
// passes the current position or owner on.
void MVehicle_G::UpdateDamageSmoke()
{
    if (GetBodySkeleton() == nullptr)
        return;
    const float worst = GetMaxDamageValue(damage[kDamageSet]);
    const int32_t level = worst >= 0.85f ? 2 : (worst >= 0.6f ? 1 : 0);
    if (level != damageLevel) {
        // The old effect is stopped before damageLevel changes, because StopDamageEffect picks its
        // key from the level still stored.
        if (damageEffectActive != 0)
            StopDamageEffect();
        damageLevel = level;
        damageEffectActive = level > 0 ? 1 : 0;
        if (level > 0)
            PlayDamageEffect(level - 1, true);
        return;
    }
    if (damageEffectActive != 0)
        PlayDamageEffect(damageLevel - 1, false);
}

// index is the damage level less one, and other values than 0 and 1 are ignored. With a fire mount
// the effect is placed at that link; without one it is tied to the body's engine bone.
void MVehicle_G::PlayDamageEffect(int32_t index, bool start)
{
    GameParticleMgr_G* effects = GameParticleMgr_G::Current();
    if (effects == nullptr || index < 0 || index > 1)
        return;
    EffectRequest request;
    request.key = damageEffectKeys[index];
    if (hasFireMount != 0) {
        Skel_Z* skeleton = GetBodySkeleton();
        Node_Z* link = nullptr;
        if (skeleton == nullptr || !skeleton->FindLinkPoint(fireMountKey, request.position, &link) || link == nullptr)
            return;
        // The handle is stored again at each play, so StopDamageEffect names the same owner as the
        // latest request.
        fireMount = link->GetHandle();
        request.owner = fireMount;
    } else {
        Node_Z* body = NodeOfInstance(bodyNode);
        if (body == nullptr)
            return;
        request.owner = body->GetHandle();
        request.boneList = body->GetHandle();
        request.bone = engineBone;
    }
    effects->PlayEffect(request, !start);
}

// Must run while damageLevel still holds the level being played; at level 0 it does nothing.
void MVehicle_G::StopDamageEffect()
{
    GameParticleMgr_G* effects = GameParticleMgr_G::Current();
    if (effects == nullptr || damageLevel < 1 || damageLevel > 2)
        return;
    EffectRequest request;
    request.key = damageEffectKeys[damageLevel - 1];
    if (hasFireMount != 0) {
        request.owner = fireMount;
    } else {
        Node_Z* body = NodeOfInstance(bodyNode);
        if (body == nullptr)
            return;
        request.owner = body->GetHandle();
        request.bone = engineBone;
    }
    effects->StopEffect(request);
}

// One simple emitter in slot 0 stands for the whole rear axle, wheels 1 and 3, and most of its
// inputs are the mean of the two. It needs a step of the mover since the last display update and a
// generated world.
void MVehicle_G::UpdateAxleEmitter()
{
    if (moverStepped == 0 || GenWorld_Z::Of(GetVehicleWorld()) == nullptr)
        return;
    SpecialEffectsWheelEmitter_G* e = wheelEmitters[0].Get();
    const Vec3f emitPoint = (wheelEmitPoint[1] + wheelEmitPoint[3]) * 0.5f;
    const Vec3f trackPoint = (wheelTrackPoint[1] + wheelTrackPoint[3]) * 0.5f;
    // Far away, or while a scrape was fed in this frame, the emitter is paused but still moved
    // along, so its points are current when it starts again. None is created in that state.
    if (viewDistance > 200.0f || contactThisFrame != 0) {
        if (e != nullptr) {
            e->Pause();
            PlaceWheelEmitter(*e, emitPoint, trackPoint);
        }
        return;
    }
    if (e == nullptr) {
        SpecialEffectsManager_G* manager = GetSpecialEffectsManager();
        if (manager == nullptr)
            return;
        e = new SpecialEffectsWheelEmitter_G();
        e->simple = 1;
        manager->AddEmitter(true, e);
        e->CreateSubEmitters(manager);
        SetWheelScales(*e, params);
        wheelEmitters[0].Attach(e);
    }
    // Widths and axle are applied when the emitter leaves its pause, so a change to entries 49 or
    // 51 shows only after the next pause.
    if (e->paused != 0) {
        e->Start();
        e->trackWidth = params[51];
        e->holdSimpleDust = 0;
        e->wheelWidth = 2.0f * params[49];
        e->axle = Vec3f(1.0f, 0.0f, 0.0f);
    }
    e->SetVelocity(GetPointVelocity((wheelContact[1] + wheelContact[3]) * 0.5f));
    e->SetOrientation(orientation);
    e->wheelSpin = -(wheelSpinRate[1] + wheelSpinRate[3]) * 0.5f;
    const Vec3f o = Quat::RotateVector(orientation, Vec3f((wheelSideOffset[1] + wheelSideOffset[3]) * 0.5f, 0.0f, 0.0f));
    PlaceWheelEmitter(*e, emitPoint + o, trackPoint + o);
    e->skidAmount = (GetWheelSlide(3) + GetWheelSlide(1)) * 0.5f;
    e->groundUp = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
    // The ground colour and the surface shares come from wheel 1 alone; they are not averaged with
    // wheel 3.
    const Float4& colour = wheelGroundColour[1];
    e->SetGroundColour(colour.x, colour.y, colour.z, colour.w);
    if (gFxDebugFlags.lockFloorDensities == 0)
        std::memcpy(e->surfaceShares.get(), wheelSurfaceShares[1], sizeof(wheelSurfaceShares[1]));
    e->waterDepth = (wheelWaterDepth[3] + wheelWaterDepth[1]) * 0.5f;
    e->contact = (wheelCompression[3] + wheelCompression[1]) * 0.5f;
    e->UpdateWheelEffects();
}

// Runs the emitter of one wheel. The contact flags gathered since the last full run are used up at
// the end; the early returns leave them standing.
void MVehicle_G::UpdateWheelEmitter(int32_t i)
{
    if (i < 0 || i >= kWheelSlots || wheelsPlaced == 0 || moverStepped == 0 ||
        GenWorld_Z::Of(GetVehicleWorld()) == nullptr)
        return;
    // Bit i of the block's entry 669 keeps wheel i without an emitter.
    const auto skipped = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(params[669])));
    // An entry of 5, binary 101, leaves out wheels 0 and 2.
    if (((skipped >> i) & 1u) != 0)
        return;
    // Slot 0 belongs to the rear axle, so wheel i uses slot i + 1.
    SpecialEffectsEmitterRef<SpecialEffectsWheelEmitter_G>& slot = wheelEmitters[i + 1];
    SpecialEffectsWheelEmitter_G* e = slot.Get();
    IT_Dyn_VehicleMove_G* mover = GetDynMove();
    const bool grounded = (wheelContactFlags[i] & 1u) != 0 || (mover != nullptr && WheelOnFixedGround(*mover, i));
    // A wheel has to be pressed by more than 0.01 to raise anything. Off the ground it may still
    // run through water, provided entry 630 is above 0 and the wheel's water depth is too.
    const bool off = viewDistance > 200.0f || wheelCompression[i] <= 0.01f ||
                     (!grounded && (params[630] <= 0.0f || wheelWaterDepth[i] <= 0.0f));
    if (off || contactThisFrame != 0) {
        if (e != nullptr) {
            e->Pause();
            PlaceWheelEmitter(*e, wheelEmitPoint[i], wheelTrackPoint[i]);
        }
    } else {
        SpecialEffectsManager_G* manager = GetSpecialEffectsManager();
        if (e == nullptr && manager != nullptr) {
            e = isPlayerVehicle != 0 ? new SpecialEffectsPlayerWheelEmitter_G() : new SpecialEffectsWheelEmitter_G();
            manager->AddEmitter(true, e);
            e->CreateSubEmitters(manager);
            SetWheelScales(*e, params);
            slot.Attach(e);
        }
        if (e != nullptr) {
            // Even wheels are the front ones and take entries 48 and 50; odd ones are the back
            // ones and take 49 and 51. Bit 1 tells the sides apart: wheels 0 and 1 get an axle
            // along -X, wheels 2 and 3 along +X.
            const bool even = (i & 1) == 0;
            if (e->paused != 0) {
                e->Start();
                e->trackWidth = even ? params[50] : params[51];
                e->holdSimpleDust = even ? 1 : 0;
                e->wheelWidth = 2.0f * (even ? params[48] : params[49]);
                e->axle = (i & 2) != 0 ? Vec3f(1.0f, 0.0f, 0.0f) : Vec3f(-1.0f, 0.0f, 0.0f);
            }
            const Node_Z* moverNode = mover != nullptr ? mover->GetNode() : nullptr;
            const Quat rotation = moverNode != nullptr ? moverNode->worldRotation : orientation;
            e->SetVelocity(GetPointVelocity(wheelContact[i]));
            e->SetOrientation(rotation);
            e->wheelSpin = -wheelSpinRate[i];
            // While running, the emitter and its trail share the track point, shifted sideways by
            // the wheel's offset. wheelEmitPoint is used here only while the emitter is off.
            const Vec3f at = wheelTrackPoint[i] + Quat::RotateVector(rotation, Vec3f(wheelSideOffset[i], 0.0f, 0.0f));
            PlaceWheelEmitter(*e, at, at);
            e->skidAmount = GetWheelSlide(i);
            e->groundUp = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
            const Float4& colour = wheelGroundColour[i];
            e->SetGroundColour(colour.x, colour.y, colour.z, colour.w);
            if (gFxDebugFlags.lockFloorDensities == 0)
                std::memcpy(e->surfaceShares.get(), wheelSurfaceShares[i], sizeof(wheelSurfaceShares[i]));
            e->waterDepth = wheelWaterDepth[i];
            e->contact = wheelCompression[i];
            e->UpdateWheelEffects();
        }
    }
    if (contactThisFrame != 0 && e != nullptr)
        e->Pause();
    // The marks count for one run; the wheel has to be marked again before the next one to be
    // grounded by its flags.
    wheelContactFlags[i] = 0;
}

// Starts or refreshes the scrape between two bodies. It has to be called again before each effects
// update, since a scrape that was not refreshed is dropped there. Beyond a distance of 100 nothing
// happens, and the wheel emitters are not held back either.
void MVehicle_G::FeedContactEffect(const PhysContact& contact, float value, const Vec3f& point)
{
    if (viewDistance > 100.0f)
        return;
    contactThisFrame = 1;
    const void* a = contact.body;
    const void* b = contact.other;
    // The pair matches in either order, so a contact reported with its bodies swapped feeds the
    // same scrape. The addresses serve for comparison and are not followed.
    auto found = std::find_if(contactEffects.begin(), contactEffects.end(), [a, b](const ContactEffect& c) {
        return (c.objects[0] == a && c.objects[1] == b) || (c.objects[0] == b && c.objects[1] == a);
    });
    if (found == contactEffects.end()) {
        // A new scrape goes first, as the pool links it.
        found = contactEffects.emplace(contactEffects.begin());
        found->refreshed = 0;
        found->objects[0] = a;
        found->objects[1] = b;
        found->value = value;
        if (SpecialEffectsManager_G* manager = GetSpecialEffectsManager())
            found->emitter.Attach(MakeScrapeEmitter(*manager, point));
        // Starting from the current point makes the shift below zero on the first call.
        found->lastPosition = point;
    }
    ContactEffect& c = *found;
    c.refreshed = 1;
    // The sparks fly back along the body, away from the surface, and up.
    Vec3f back = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, -10.0f));
    // After this the direction never has a positive part along the contact normal.
    if (Vec3f::Dot(back, contact.normal.Xyz()) > 0.0f)
        back = back * -1.0f;
    const Vec3f up = Quat::RotateVector(orientation, Vec3f(0.0f, 10.0f, 0.0f));
    if (RibbonEmitter* e = c.emitter.Get()) {
        // For a vehicle without rotation the two ends are (0, 0, -10), unless turned round above,
        // and (0, 10, 0).
        e->SetVelocityRange(back, up);
        e->SetPosition(point);
        // Sparks already in the air are moved by as much as the contact point has moved, with
        // their origin and all their points, so the spray stays with the scrape instead of being
        // left behind.
        const Vec3f shift = point - c.lastPosition;
        for (SpecialEffectsRibbon_G& ribbon : e->Particles()) {
            ribbon.position += shift;
            ribbon.origin += shift;
            for (Vec3f& p : ribbon.points)
                p += shift;
        }
    }
    c.lastPosition = point;
}

void MVehicle_G::ReleaseEffects()
{
    // Until the next display update clears this, the wheel updates create no new emitters in place
    // of those released here.
    contactThisFrame = 1;
    // The damage effect is stopped before its level is reset, since the stop request is built from
    // that level.
    if (damageEffectActive != 0) {
        StopDamageEffect();
        damageEffectActive = 0;
        damageLevel = 0;
    }
    exhaustMounts.Clear();
    if (effectsReady == 0)
        return;
    effectsReady = 0;
    for (SpecialEffectsEmitterRef<SpecialEffectsWheelEmitter_G>& e : wheelEmitters)
        e.Stop();
    for (ContactEffect& c : contactEffects)
        c.emitter.Stop();
    contactEffects.clear();
    for (int32_t k = 0; k < kMaxExhausts; ++k) {
        exhaustSmoke[k].Stop();
        exhaustFlame[k].Stop();
    }
    lastGear = 0;
    flameLevel = 0.0f;
}

// Gives how far a wheel's slip exceeds entry 633, and 0 for a bad index, a lifted wheel or no
// mover.
float MVehicle_G::GetWheelSlide(int32_t wheel) const
{
    if (wheel < 0 || wheel >= kWheelSlots || wheelCompression[wheel] <= 0.01f)
        return 0.0f;
    const IT_Dyn_VehicleMove_G* mover = GetDynMove();
    if (mover == nullptr)
        return 0.0f;
    const float brake = velocity.Length() >= 2.0f ? BrakeLightInput(mover) : 0.0f;
    // Braking adds twice the threshold at full input. With entry 633 at 0.2 and a slip of 0.15 the
    // result is 0 without the brake and 0.15 + 0.4 - 0.2 = 0.35 with a brake input of 1. Below a
    // speed of 2 the brake is left out.
    const float f = mover->GetWheelSlipRatio(wheel) + params[633] * brake * 2.0f;
    return std::max(f - params[633], 0.0f);
}
