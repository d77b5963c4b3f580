/*
 * Turns engine speed and load into target volumes and pitches for the engine's sound channels, and
 * starts the backfire and rev limiter sounds. BuildEngineCurves fills engineCurves from the
 * model's params, and UpdateEngineSound reads those curves at the mapped speed, so the curves have
 * to be built before the first update. The three update methods share soundChannels: the engine
 * layers own the low channels, backfires draw from the group at kFirstBackfireChannel, and the
 * limiter looks its channel up by sound.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>
#include <cmath>

namespace {

// One full turn in radians. The wobble uses the phase times 1, 6 and 21, all whole numbers, so
// wrapping by a full turn causes no jump in the sound.
constexpr float kWobbleTurn = 6.2831855f;
/// Channel of the off-load layer i is i, of the on-load layer i is 6 + i.
constexpr int32_t kOnLoadChannelOffset = 6;
// Number of random draws before a backfire is given up, which bounds the search when the channels
// are busy.
constexpr int32_t kBackfirePicks = 8;
constexpr int32_t kLimiterSound = 93;

/// a / b, or fallback where b is 0 (a model whose sound range is empty).
float SoundRatio(float a, float b, float fallback)
{
    return b != 0.0f ? a / b : fallback;
}

} // namespace

void MVehicle_G::BuildEngineCurves()
{
    BuildEngineSoundCurves(params, SoundTableParam(2009), engineCurves);
}

float MVehicle_G::MapEngineSpeed(float x) const
{
    return MapEngineSoundSpeed(params, x);
}

float MVehicle_G::EngineCurveAt(const float (&curve)[kCurvePoints], float x)
{
    return EngineSoundCurveAt(curve, x);
}

void MVehicle_G::UpdateEngineSound(float dt, float level)
{
    // Lifts small loads while keeping 0 at 0 and 1 at 1: a load of 0.1 becomes 0.11 / 0.2 = 0.55.
    // The test guards the one load, -0.1, that would divide by 0.
    const float load = engineLoad + 0.1f != 0.0f ? engineLoad * 1.1f / (engineLoad + 0.1f) : 0.0f;
    smoothedLoad = StepTowards(smoothedLoad, load, SoundTableParam(2008) * dt);
    engineWobblePhase += dt;
    if (engineWobblePhase > kWobbleTurn)
        engineWobblePhase -= kWobbleTurn;
    const float phase = engineWobblePhase;
    const float wobble = std::cos(6.0f * phase) * std::sin(21.0f * phase) * std::cos(phase);
    const float range = params[323] - params[324];
    // Places the engine speed between params[324] (0) and params[323] (1): with 1000 and 7000, a
    // speed of 4000 gives 0.5.
    const float speed = SoundRatio(engineSpeed - params[324], range, 0.0f);
    // The wobble lies within -1 to 1, so the factor stays between about 0.946 and 0.989: a slight
    // tremble, not a change of speed. The clamp keeps the result off both ends of the curves.
    engineRpmNorm = std::clamp((wobble * 0.66f + 30.0f) / 31.0f * speed, 0.001f, 0.99f);
    const float x = MapEngineSpeed(engineRpmNorm);
    // Volumes are read at the sample below x, so 0.376 picks sample 37, while pitches go through
    // EngineCurveAt with x itself. The clamp keeps the index inside the table.
    const int32_t k = std::clamp(static_cast<int32_t>(std::floor(x * 100.0f)), 0, kCurvePoints - 1);
    if (GetDynMove() != nullptr)
        level *= EngineSoundSpeedFactor(velocity.Length());
    // Layer 0 ignores the load and has one channel, so the loop below starts at 1.
    SoundChannel& idle = soundChannels[0];
    idle.targetVolume = std::clamp(level * engineCurves[0].volume[k], 0.0f, 1.0f);
    idle.pitch = EngineCurveAt(engineCurves[0].pitch, x);
    for (int32_t i = 1; i < kEngineLayers; ++i) {
        const float volume = engineCurves[i].volume[k];
        const float pitch = EngineCurveAt(engineCurves[i].pitch, x);
        SoundChannel& offLoad = soundChannels[i];
        SoundChannel& onLoad = soundChannels[kOnLoadChannelOffset + i];
        // The two channels of a layer crossfade by load at one shared pitch: with level 0.8,
        // volume 1 and load 0.25, off-load gets 0.6 and on-load 0.2.
        offLoad.targetVolume = std::clamp(level * (1.0f - smoothedLoad) * volume, 0.0f, 1.0f);
        onLoad.targetVolume = std::clamp(level * smoothedLoad * volume, 0.0f, 1.0f);
        offLoad.pitch = onLoad.pitch = pitch;
    }
}

void MVehicle_G::UpdateBackfire(float dt, float level)
{
    if (backfireLevel > 0.0f)
        backfireLevel = std::max(backfireLevel - 2.0f * dt, 0.0f);
    backfireCooldown -= dt;
    // A step of no time keeps the last change rate rather than dividing by 0.
    if (dt > 0.0f)
        engineAccel = (engineSpeed - prevEngineSpeed) / dt;
    prevEngineSpeed = engineSpeed;
    const float range = params[323] - params[324];
    const float threshold = params[645];
    // The negated tests also return when a value is not a number. A backfire needs low load,
    // enough engine speed, an acceleration below the threshold and a cooldown that has run out.
    if (engineLoad > params[652] || SoundRatio(engineSpeed - params[324], range, 0.0f) < params[653] ||
        !(engineAccel < threshold) || !(backfireCooldown < 0.0f))
        return;
    // Set before a channel is picked, so a backfire that finds none free still waits out the
    // cooldown.
    backfireCooldown = (RandomF() * 0.5f + 1.0f) * params[644];
    // Grows with the distance past the threshold: with -100, an acceleration of -150 gives 0.5 and
    // -200 or lower gives 1.
    const float strength = std::clamp(SoundRatio(engineAccel - threshold, threshold, 0.0f), 0.0f, 1.0f);
    SoundManager_Z* sounds = gData.soundManager;
    SoundChannel* picked = nullptr;
    for (int32_t pick = 0; pick < kBackfirePicks && picked == nullptr; ++pick) {
        // The factor 3.9999 instead of 4 keeps the index at 3 or below even if RandomF returns 1.
        SoundChannel& channel = soundChannels[kFirstBackfireChannel + static_cast<int32_t>(std::floor(RandomF() * 3.9999f))];
        if (channel.voice == 0 || sounds == nullptr || !channel.IsPlaying(*sounds))
            picked = &channel;
    }
    if (picked == nullptr)
        return;
    backfireLevel = std::min(backfireLevel + 1.0f, 1.0f);
    picked->SetTargetVolume(strength * level);
    if (VehicleServices* services = VehicleServices::Current())
        services->VibratePad(NameKeyOf("CLUTCH"), 1, 1.0f);
}

void MVehicle_G::UpdateLimiterSound()
{
    const IT_Dyn_VehicleMove_G* mover = GetDynMove();
    SoundManager_Z* sounds = gData.soundManager;
    SoundChannel* cut = FindSoundChannel(kLimiterSound);
    if (mover == nullptr || mover->record.revLimiterCut == 0 || cut == nullptr || sounds == nullptr)
        return;
    // Stopped first, so that the cut sounds again from its start.
    cut->Stop(*sounds);
    cut->targetVolume = std::clamp(GroupSoundLevel(32), 0.0f, 1.0f);
}
