#include "game/vehicles/MVehicle_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/maths/ShuffleRandom.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/SurfaceSoundTable.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>
#include <cmath>

// The groups of the player's vehicle that follow the ground and the hits. Each sets the targets
// and pitches of its channels; UpdateSounds then runs the channels.

namespace {

constexpr int32_t kFirstDriftSound = 14;
constexpr int32_t kLastDriftSound = 30;
constexpr int32_t kFirstDriftChannel = 12;
constexpr int32_t kFirstRollingSound = 32;
constexpr int32_t kLastRollingSound = 65;
constexpr int32_t kFirstRollingChannel = 29;
constexpr int32_t kWindSound = 64;
constexpr int32_t kWhineSound = 65;
constexpr int32_t kSlowWaterSound = 36;
constexpr int32_t kFastWaterSound = 37;
constexpr int32_t kFirstGravelChannel = 88;
constexpr int32_t kFirstKnockChannel = 73;
constexpr int32_t kAllKnockChannel = 79;
constexpr int32_t kScrapeSound = 71;
constexpr int32_t kSplashSound = 75;
constexpr int32_t kVerticalHitSound = 72;
/// Below this compression a wheel rolls on nothing.
constexpr float kRollingCompression = 0.01f;
/// Deeper than this a wheel is still in the water for the splash.
constexpr float kSplashClearDepth = 0.01f;
/// A horizontal hit sounds at most once in this many seconds.
constexpr float kHitInterval = 0.25f;
/// A knock of a wheel at most once a second.
constexpr float kKnockInterval = 1.0f;
/// The knocks of this frame summed above this volume knock the whole suspension too.
constexpr float kAllKnockVolume = 0.25f;
/// cos 45 degrees: the hit runs along the vehicle's motion (a scrape).
constexpr float kScrapeAlignment = 0.707f;

float GroundSoundParam(int32_t index)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(index) : 0.0f;
}

float ClampUnit(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

/// A duck request of the vehicle to the game sound manager's mix record.
void RequestDuck(int32_t entry, float value)
{
    if (SoundMixRecord* mix = MVehicle_G::GetSoundMix())
        mix->e[entry] = value;
}

void VibrateFirstPad(const char* effect, int32_t mode, float strength)
{
    if (VehicleServices* services = VehicleServices::Current())
        services->VibratePad(NameKeyOf(effect), mode, strength);
}

/// v normalised; the zero vector stays zero.
Vec3f UnitOrZero(const Vec3f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vec3f();
}

/// A hit from the side or the front (p: the hit in the vehicle's frame), sounded by its size.
void SoundHorizontalHit(MVehicle_G& vehicle, Vec3f p, float level, bool damaged)
{
    p.NormalizeXZ();
    const float front = std::fabs(p.z);
    const float side = std::fabs(p.x);
    struct HitSize {
        int32_t frontSound;
        int32_t sideSound;
        const char* vibration;
        int32_t mode;
    };
    static constexpr HitSize kSmall{66, 69, "IMPACT_SMALL", 1};
    static constexpr HitSize kMedium{67, 69, "IMPACT_MEDIUM", 2};
    static constexpr HitSize kHigh{68, 70, "IMPACT_HIGH", 3};
    const HitSize& size = vehicle.lastImpact < GroundSoundParam(2150)   ? kSmall
                          : vehicle.lastImpact < GroundSoundParam(2151) ? kMedium
                                                                  : kHigh;
    if (SoundChannel* channel = vehicle.FindSoundChannel(size.frontSound))
        channel->SetTargetVolume(front * level);
    if (SoundChannel* channel = vehicle.FindSoundChannel(size.sideSound))
        channel->SetTargetVolume(side * level);
    if (damaged)
        VibrateFirstPad(size.vibration, size.mode, 1.0f);
    RequestDuck(2, GroundSoundParam(2220));
}

/// The splash of wheels that plunge into water fast and downward; once it has sounded it waits
/// until every wheel has left the water.
void UpdateSplash(MVehicle_G& vehicle, const IT_Dyn_VehicleMove_G* mover, float level)
{
    const int32_t n = std::min(vehicle.wheelCount, MVehicle_G::kWheelSlots);
    if (vehicle.splashArmed != 0) {
        bool wet = false;
        for (int32_t i = 0; i < n; ++i)
            wet = wet || vehicle.wheelWaterDepth[i] > kSplashClearDepth;
        if (!wet)
            vehicle.splashArmed = 0;
        return;
    }
    const float fall = mover != nullptr ? mover->state.velocity.y : vehicle.velocity.y;
    if (fall >= GroundSoundParam(2154) || vehicle.velocity.Length() <= GroundSoundParam(2155) || n < 1)
        return;
    for (int32_t i = 0; i < n; ++i) {
        if (vehicle.wheelWaterDepth[i] > GroundSoundParam(2156)) {
            if (SoundChannel* channel = vehicle.FindSoundChannel(kSplashSound))
                channel->targetVolume = ClampUnit(level);
            vehicle.splashArmed = 1;
        }
    }
}

} // namespace

void MVehicle_G::UpdateDriftSounds(float level)
{
    constexpr int32_t kCount = kLastDriftSound - kFirstDriftSound + 1;
    float volumes[kCount] = {};
    float pitches[kCount] = {};
    const int32_t n = std::min(wheelCount, kWheelSlots);
    for (int32_t i = 0; i < n; ++i) {
        // A wheel in water throws spray, not a tyre's squeal.
        if (wheelWaterDepth[i] > 0.0f)
            continue;
        const float c = GetWheelSlide(i);
        if (c <= 0.0f)
            continue;
        const int32_t kind = DominantSurfaceKind(wheelSurfaceShares[i]);
        if (kind < 0)
            continue;
        const SurfaceSoundRow& row = kSurfaceSounds[kind];
        if (row.driftSound >= kFirstDriftSound && row.driftSound <= kLastDriftSound) {
            const int32_t d = row.driftSound - kFirstDriftSound;
            volumes[d] += c / static_cast<float>(n);
            const float rise = std::max(0.0f, GetWheelRestDistance(i) - params[634]) / (5.0f * static_cast<float>(n));
            pitches[d] = std::min(pitches[d] + rise, GroundSoundParam(row.pitchCapEntry) - 1.0f);
        }
        slideGravel += c * row.gravelWeight;
    }
    float sum = 0.0f;
    for (int32_t d = 0; d < kCount; ++d) {
        SoundChannel& channel = soundChannels[kFirstDriftChannel + d];
        const float volume = ClampUnit(volumes[d]);
        channel.targetVolume = ClampUnit(level * volume);
        channel.pitch = std::clamp(1.0f + pitches[d], 1.0f, 1.3f);
        sum += volume;
    }
    RequestDuck(7, sum > 0.0f ? 1.0f - std::min(sum, 1.0f) * (1.0f - GroundSoundParam(2221)) : 1.0f);
}

void MVehicle_G::UpdateGravelSounds(float dt, float level)
{
    if (slideGravel > 0.0f && wheelCount > 0) {
        const float g = slideGravel / static_cast<float>(wheelCount);
        gravelAccumulator += g * dt;
        if (gravelAccumulator > gravelThreshold) {
            SoundChannel& channel = soundChannels[kFirstGravelChannel + RandomRange(0, 7)];
            SoundManager_Z* sounds = gData.soundManager;
            if (sounds != nullptr && !channel.IsPlaying(*sounds)) {
                channel.SetTargetVolume(ClampUnit(g) * level);
                gravelAccumulator = 0.0f;
                gravelThreshold = GroundSoundParam(2152) * (1.0f - GroundSoundParam(2153) * RandomF());
            }
        }
    }
    slideGravel = 0.0f;
}

void MVehicle_G::UpdateRollingSounds(float level)
{
    constexpr int32_t kCount = kLastRollingSound - kFirstRollingSound + 1;
    float volumes[kCount] = {};
    float pitches[kCount];
    std::fill(std::begin(pitches), std::end(pitches), 1.0f);
    const auto add = [&volumes](int32_t sound, float amount) {
        if (sound >= kFirstRollingSound && sound <= kLastRollingSound)
            volumes[sound - kFirstRollingSound] += amount;
    };
    const float v = velocity.Length();
    volumes[kWindSound - kFirstRollingSound] = ClampUnit(v / 35.0f);
    // The whine carries the group level here and again below, as every rolling channel does.
    volumes[kWhineSound - kFirstRollingSound] = params[649] * engineRpmNorm * level;
    pitches[kWhineSound - kFirstRollingSound] = 1.0f + 0.5f * engineRpmNorm;
    const int32_t n = std::min(wheelCount, kWheelSlots);
    for (int32_t i = 0; i < n; ++i) {
        if (wheelCompression[i] <= kRollingCompression)
            continue;
        if (wheelWaterDepth[i] > 0.0f) {
            // Water counts a quarter per wheel, whatever the wheel count.
            const RollingWeights w = SplitRollingWeights(v, 2.0f, 20.0f);
            add(kSlowWaterSound, w.slow / 4.0f);
            add(kFastWaterSound, w.fast / 4.0f);
            continue;
        }
        const int32_t kind = DominantSurfaceKind(wheelSurfaceShares[i]);
        if (kind < 0)
            continue;
        const SurfaceSoundRow& row = kSurfaceSounds[kind];
        RollingWeights w = SplitRollingWeights(v, 4.0f, 40.0f);
        if (row.rollingSoundB < 0 && w.fast > 0.0f)
            w = {1.0f, 0.0f};
        add(row.rollingSoundA, w.slow / static_cast<float>(n));
        add(row.rollingSoundB, w.fast / static_cast<float>(n));
    }
    for (int32_t s = 0; s < kCount; ++s) {
        SoundChannel& channel = soundChannels[kFirstRollingChannel + s];
        channel.targetVolume = ClampUnit(level * ClampUnit(volumes[s]));
        channel.pitch = pitches[s];
    }
}

void MVehicle_G::UpdateImpactSounds(float dt, float level)
{
    IT_Dyn_VehicleMove_G* mover = GetDynMove();
    const Vec3f impact = mover != nullptr ? mover->record.impactFirst.Xyz() : Vec3f();
    const float m = impact.Length();
    const bool damaged =
        mover != nullptr && std::max(mover->record.collisionDamage, mover->record.spreadCollisionDamage) > 0.0f;
    impactTimer += dt;

    float scrape = 0.0f;
    const float alignment = std::fabs(Vec3f::Dot(UnitOrZero(velocity), UnitOrZero(impact)));
    if (m > GroundSoundParam(2003) && alignment > kScrapeAlignment) {
        scrape = ClampUnit(Vec3f::Cross(impact, velocity).Length() * GroundSoundParam(2004)) * level;
        if (damaged)
            VibrateFirstPad("IMPACT_SMALL", 1, 1.0f);
    }
    if (SoundChannel* channel = FindSoundChannel(kScrapeSound))
        channel->SetTargetVolume(scrape);

    // The previous frame's impact was the peak of the hit: it sounds now, by its direction in the
    // vehicle's frame.
    if (lastImpact > m && lastImpact > GroundSoundParam(2001)) {
        const Quat& frame = mover != nullptr ? mover->state.orientation : orientation;
        Vec3f p = Quat::InvRotateVector(frame, lastImpactVector);
        const float h = std::sqrt(p.x * p.x + p.z * p.z);
        if (std::fabs(p.y) < h) {
            if (impactTimer > kHitInterval) {
                impactTimer = 0.0f;
                SoundHorizontalHit(*this, p, level, damaged);
            }
        } else {
            // Every vertical hit, from below or from above, sounds 72: sound 74 has a channel but is
            // never raised.
            RequestDuck(2, GroundSoundParam(2220));
            if (SoundChannel* channel = FindSoundChannel(kVerticalHitSound))
                channel->SetTargetVolume(ClampUnit(std::fabs(p.y) * GroundSoundParam(2002)) * level);
        }
    }

    UpdateSplash(*this, mover, level);

    lastImpact = m;
    lastImpactVector = impact;
    if (mover != nullptr) {
        // The step's impact record is read here once a frame: its maxima start again, or a weaker
        // hit of a later step would never register. The shock copy is the pilot reactions'.
        mover->record.impactFirst = Vec4f();
        mover->record.impactSecond = Vec4f();
        mover->record.largestImpulse = 0.0f;
        mover->record.largestNonLandingImpulse = 0.0f;
        mover->record.largestMassRatio = 0.0f;
    }
}

void MVehicle_G::UpdateAbsorberSounds(float dt, float level)
{
    const int32_t n = std::min(wheelCount, kWheelSlots);
    if (n <= 0)
        return;
    const float perWheel = 1.0f / static_cast<float>(n);
    bool knocked = false;
    for (int32_t i = 0; i < n; ++i) {
        absorberTimer[i] += dt;
        // With dt 0 the compression speed keeps its last value rather than dividing by zero.
        const float u = dt > 0.0f ? (wheelCompression[i] - wheelPrevCompression[i]) / dt : absorberPrevSpeed[i];
        if (std::fabs(u) > params[667]) {
            // Seven keys were made for at most six wheels: "ABSORBER_7" is never asked for.
            const float strength = ClampUnit((std::fabs(u) - params[667]) * params[668]) * perWheel;
            if (VehicleServices* services = VehicleServices::Current())
                services->VibratePad(absorberKeys[i], 1, strength);
        }
        const float p = absorberPrevSpeed[i];
        // The compression has passed its peak: the wheel knocks at the speed it had.
        if (p > 0.0f && std::fabs(u) < std::fabs(p) && absorberTimer[i] > kKnockInterval) {
            const float k = params[651] * GroundSoundParam(2011) * (p - params[650]);
            if (k > 0.0f) {
                soundChannels[kFirstKnockChannel + i].SetTargetVolume(level * 4.0f * perWheel * std::min(k, 1.0f));
                absorberTimer[i] = 0.0f;
                knocked = true;
            }
        }
        absorberPrevSpeed[i] = u;
    }
    SoundChannel& all = soundChannels[kAllKnockChannel];
    all.targetVolume = 0.0f;
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        sum += soundChannels[kFirstKnockChannel + i].targetVolume;
    if (knocked && sum > kAllKnockVolume)
        all.targetVolume = ClampUnit(level);
}
