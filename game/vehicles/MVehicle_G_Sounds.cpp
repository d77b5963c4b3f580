/*
 * Assigns sounds to a vehicle's channels, runs those channels on each update and silences them
 * again. UpdateSounds drives it: it arms the channels on first use, lets a group method set target
 * volumes and pitches, then selects and updates that group's channels, so new targets count in the
 * same call. Levels come from the mix record of the current Game_SoundMgr, into which the player's
 * vehicle also writes. Engine sound runs for other vehicles too, the remaining groups for the
 * player's alone. ReleaseSounds clears soundsArmed, so the next update arms from scratch.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/GameDebugFlags.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>
#include <cstdio>

namespace {

/// One row of the channel map: channels first..last play sounds from firstSound on.
struct ChannelMapRow {
    int32_t first;
    int32_t last;
    // The sound number rises with the channel: in the row {29, 62, 32}, channel 30 plays sound 33.
    int32_t firstSound;
    float fadeIn;
    float fadeOut;
};

// Channel 6 is left unarmed. Sounds 91, 92 and 98 (channels 84, 85 and 87) are armed but no rule
// raises them; they stay for the debug display.
constexpr ChannelMapRow kChannelMap[] = {
    {0, 5, 2, -1.0f, -1.0f},      // engine layers 0..5 (0 idle, 1..5 off-load)
    {7, 11, 9, -1.0f, -1.0f},     // engine layers 1..5 on-load
    {12, 28, 14, 1.0f, 1.0f},     // drifts
    {29, 62, 32, 1.0f, 2.0f},     // rolling, water, wind, engine whine
    {63, 72, 66, 10.0f, 3.0f},    // impacts and splash; sound 74 (channel 71) has no rule that plays it
    {73, 78, 84, 10.0f, 0.0f},    // suspension knock of each wheel
    {79, 79, 90, 100.0f, 0.5f},   // all-suspension knock
    {80, 83, 94, -1.0f, -1.0f},   // backfire bangs
    {84, 85, 91, -1.0f, -1.0f},
    {86, 86, 93, -1.0f, -1.0f},   // rev-limiter cut
    {87, 87, 98, -1.0f, -1.0f},
    {88, 95, 76, -1.0f, -1.0f},   // gravel hits
};
/// The body skeleton's bones of wheels 0..5, where their suspension knocks sound.
constexpr int32_t kSuspensionBones[MVehicle_G::kWheelSlots] = {27, 29, 30, 32, 28, 31};
// Must match the first channel of the suspension row in the map above, since the bones are
// assigned by counting from here.
constexpr int32_t kFirstSuspensionChannel = 73;
/// Where the vehicle's sounds are heard fully and where they fall silent.
constexpr float kSoundNearDistance = 50.0f;
constexpr float kSoundFarDistance = 350.0f;

/// Whether the vehicles' sounds are suspended (the pause menus).
bool gVehicleSoundsSuspended = false;

// The handle is expected to lead to an agent, whose node is the body. Anything else, an empty
// handle included, gives null, which callers must test.
Node_Z* BodyNodeOf(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

void SuspendVehicleSounds(bool on)
{
    // Sounds are stopped on suspending only; resuming just clears the flag and restarts nothing
    // here.
    if (on)
        for (MVehicle_G* vehicle : MVehicle_G::List())
            vehicle->StopSounds();
    gVehicleSoundsSuspended = on;
}

bool AreVehicleSoundsSuspended()
{
    return gVehicleSoundsSuspended;
}

// The body's object serves as the sound bank. An empty handle means there is none, and StopSounds
// and UpdateSounds then do nothing.
Handle_Z MVehicle_G::GetSoundBankObject() const
{
    const Node_Z* body = BodyNodeOf(bodyNode);
    return body != nullptr && body->object != nullptr ? body->object->GetHandle() : Handle_Z();
}

int32_t MVehicle_G::GetSoundBankNumber() const
{
    const Node_Z* body = BodyNodeOf(bodyNode);
    SoundManager_Z* sounds = gData.soundManager;
    // -1 stands for no bank; UpdateSounds gives up on any negative number.
    if (body == nullptr || body->object == nullptr || sounds == nullptr)
        return -1;
    return sounds->FindSoundBank(body->object->GetNameKey());
}

float MVehicle_G::SoundTableParam(int32_t index)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(index) : 0.0f;
}

// Points into the manager's live record, so a write through it changes the mix itself. Null
// without a manager.
SoundMixRecord* MVehicle_G::GetSoundMix()
{
    Game_SoundMgr* mixer = Game_SoundMgr::Current();
    return mixer != nullptr ? &mixer->mix : nullptr;
}

float MVehicle_G::GroupSoundLevel(int32_t group)
{
    const Game_SoundMgr* mixer = Game_SoundMgr::Current();
    if (mixer == nullptr)
        return 0.0f;
    const float* e = mixer->mix.e;
    // The factors multiply, so one zero silences the group: a gated level of 1 with entries 0.5,
    // 0.8 and 0.5 gives 0.2.
    return mixer->GetPlayerGatedLevel(mixer->mix) * e[31] * e[21] * e[group];
}

// Searches by sound number, which is not the channel index: sound 71 sits on channel 68. Callers
// must expect null, as a channel can lose its sound during arming.
SoundChannel* MVehicle_G::FindSoundChannel(int32_t sound)
{
    for (SoundChannel& channel : soundChannels)
        if (channel.soundIndex == sound)
            return &channel;
    return nullptr;
}

void MVehicle_G::ArmSoundChannels()
{
    Node_Z* body = BodyNodeOf(bodyNode);
    const Handle_Z bodyHandle = body != nullptr ? body->GetHandle() : Handle_Z();
    // Resets every channel first, so one that the map does not list keeps nothing from an earlier
    // arming.
    for (SoundChannel& channel : soundChannels)
        channel.Reset();
    for (const ChannelMapRow& row : kChannelMap) {
        for (int32_t c = row.first; c <= row.last; ++c) {
            SoundChannel& channel = soundChannels[c];
            channel.soundIndex = row.firstSound + (c - row.first);
            channel.fadeInRate = row.fadeIn;
            channel.fadeOutRate = row.fadeOut;
            channel.node = bodyHandle;
        }
    }
    // These two rates differ from those of their rows, so they must be set after the loop that
    // copies the map.
    if (SoundChannel* whine = FindSoundChannel(65))
        whine->fadeOutRate = 0.3f;
    if (SoundChannel* scrape = FindSoundChannel(71))
        scrape->fadeOutRate = 2.5f;
    const Skel_Z* skeleton = GetBodySkeleton();
    for (int32_t w = 0; w < kWheelSlots; ++w) {
        SoundChannel& channel = soundChannels[kFirstSuspensionChannel + w];
        // A wheel whose bone the skeleton lacks has its knock channel disabled with sound -1.
        // Without a skeleton this happens to all six.
        if (skeleton != nullptr && skeleton->GetBoneBySlot(kSuspensionBones[w]) != nullptr)
            channel.source = kSuspensionBones[w];
        else
            channel.soundIndex = -1;
    }
    for (int32_t k = 0; k < kBackfireChannels; ++k) {
        // The backfire channels take the exhaust parts in turn: with two parts, channels 80 to 83
        // get parts 0, 1, 0, 1. Without exhaust parts the modulo is skipped and the source stays
        // -1.
        const int32_t part = exhaustPartCount > 0 ? exhaustParts[k % exhaustPartCount] : -1;
        const bool inSkeleton = skeleton != nullptr && part >= 0 && skeleton->GetBoneBySlot(part) != nullptr;
        soundChannels[kFirstBackfireChannel + k].source = inSkeleton ? part : -1;
    }
    // Seven keys serve six wheels: the seventh effect is named but no wheel asks for it.
    for (int32_t i = 0; i < kAbsorberKeys; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ABSORBER_%d", i + 1);
        absorberKeys[i] = NameKeyOf(name);
    }
    std::fill(std::begin(absorberPrevSpeed), std::end(absorberPrevSpeed), 0.0f);
    std::fill(std::begin(absorberTimer), std::end(absorberTimer), 0.0f);
    soundsArmed = 1;
    BuildEngineCurves();
    // Starting from the current speed keeps the first update from seeing a jump.
    prevEngineSpeed = engineSpeed;
    // Zero means ready: UpdateSplash sounds a splash only while this is 0 and sets it to 1 until
    // the wheels are out of the water.
    splashArmed = 0;
    engineRpmNorm = engineWobblePhase = backfireCooldown = backfireLevel = 0.0f;
    smoothedLoad = slideGravel = gravelAccumulator = 0.0f;
    // The first gravel hit waits for the full table value; after each hit UpdateGravelSounds draws
    // a new threshold with a random cut.
    gravelThreshold = SoundTableParam(2152);
    lastImpact = 0.0f;
    lastImpactVector = Vec3f();
    // Far above the quarter second required between horizontal hits, so the first hit is not held
    // back.
    impactTimer = 1000.0f;
    if (body != nullptr) {
        body->userFloat0 = kSoundNearDistance;
        body->userFloat1 = kSoundFarDistance;
    }
}

void MVehicle_G::StopSounds()
{
    SoundManager_Z* sounds = gData.soundManager;
    const Handle_Z bank = GetSoundBankObject();
    // Channels that were never armed have nothing to stop. soundsArmed stays set, so a later
    // UpdateSounds carries on without arming again.
    if (soundsArmed == 0 || sounds == nullptr || bank.Get() == nullptr)
        return;
    for (SoundChannel& channel : soundChannels) {
        channel.SelectSound(*sounds, bank, false);
        channel.Stop(*sounds);
    }
}

void MVehicle_G::ReleaseSounds()
{
    SoundManager_Z* sounds = gData.soundManager;
    const Node_Z* body = BodyNodeOf(bodyNode);
    if (sounds == nullptr || body == nullptr || body->object == nullptr)
        return;
    // Must come before soundsArmed is cleared, because StopSounds returns at once when the
    // channels are not armed.
    StopSounds();
    sounds->StopSoundTracks(body->GetHandle(), false);
    soundsArmed = 0;
}

void MVehicle_G::UpdateSounds(float dt)
{
    SoundManager_Z* sounds = gData.soundManager;
    const Handle_Z bank = GetSoundBankObject();
    if (sounds == nullptr || bank.Get() == nullptr || GetSoundBankNumber() < 0)
        return;
    if (soundsArmed == 0)
        ArmSoundChannels();
    VehicleServices* services = VehicleServices::Current();
    // Tested after arming, so a silenced vehicle is still armed; its channels are neither updated
    // nor stopped here.
    if (services != nullptr && services->AreVehicleSoundsSilenced())
        return;
    Game_SoundMgr* mixer = Game_SoundMgr::Current();
    const auto runChannels = [&](int32_t first, int32_t last, bool restart) {
        for (int32_t c = first; c <= last; ++c) {
            soundChannels[c].SelectSound(*sounds, bank, restart);
            soundChannels[c].Update(*sounds, dt);
        }
    };
    const auto stopChannels = [&](int32_t first, int32_t last) {
        for (int32_t c = first; c <= last; ++c)
            soundChannels[c].Stop(*sounds);
    };

    const uint8_t* layers = gGameDebugFlags.soundLayers;
    if (layers[0] == 0) {
        stopChannels(0, 11);
    } else {
        // Without a sound manager the level stays 0, and the engine still runs its update,
        // silently.
        float level = 0.0f;
        if (mixer != nullptr) {
            const float* e = mixer->mix.e;
            level = mixer->GetPlayerGatedLevel(mixer->mix) * e[31] * e[21] * e[32];
            // The strongest duck request wins instead of all four multiplying: 1, 0.6, 0.8 and 1
            // give 0.6.
            if (isPlayerVehicle != 0)
                level *= std::min({e[1], e[6], e[11], e[16]});
        }
        // Engines of other vehicles play at four fifths of the level.
        UpdateEngineSound(dt, isPlayerVehicle != 0 ? level : 0.8f * level);
        runChannels(0, 11, true);
    }
    if (isPlayerVehicle == 0)
        return;

    if (mixer != nullptr) {
        float* e = mixer->mix.e;
        const IT_Dyn_VehicleMove_G* mover = GetDynMove();
        const bool grounded = mover != nullptr && mover->IsAnyWheelOnGround();
        // Set back to 1 on each update before the groups run, because UpdateImpactSounds lowers
        // this entry when a hit sounds. Placed after the groups, this line would wipe out that
        // request.
        e[2] = 1.0f;
        // A vehicle without a mover counts as off the ground here and gets the table values.
        e[12] = grounded ? 1.0f : SoundTableParam(2223);
        e[27] = grounded ? 1.0f : SoundTableParam(2224);
        e[17] = mixer->IsMusicTerrainAt(position) ? SoundTableParam(2225) : 1.0f;
    }
    // The groups in their fixed order; each switch stops its channels while it is off.
    if (layers[5] != 0) {
        UpdateBackfire(dt, GroupSoundLevel(33));
        runChannels(80, 83, true);
        runChannels(87, 87, true);
    } else {
        stopChannels(80, 83);
        stopChannels(87, 87);
    }
    if (layers[2] != 0) {
        UpdateRollingSounds(GroupSoundLevel(34));
        runChannels(29, 62, false);
    } else {
        stopChannels(29, 62);
    }
    if (layers[1] != 0) {
        // Must run before the gravel group: it adds up slideGravel from the sliding wheels, which
        // UpdateGravelSounds then uses and sets back to zero.
        UpdateDriftSounds(GroupSoundLevel(35));
        runChannels(12, 28, false);
    } else {
        stopChannels(12, 28);
    }
    if (layers[6] != 0) {
        UpdateGravelSounds(dt, GroupSoundLevel(39));
        runChannels(88, 95, true);
    } else {
        stopChannels(88, 95);
    }
    if (layers[3] != 0) {
        UpdateImpactSounds(dt, GroupSoundLevel(36));
        runChannels(63, 72, true);
    } else {
        stopChannels(63, 72);
    }
    // The limiter has no debug switch, so its channels run on every update of the player's vehicle
    // that gets this far.
    UpdateLimiterSound();
    runChannels(84, 86, true);
    if (layers[4] != 0) {
        // Sets the knock of each wheel first and derives channel 79 from their sum, so all seven
        // channels run together afterwards.
        UpdateAbsorberSounds(dt, GroupSoundLevel(38));
        runChannels(73, 79, true);
    } else {
        stopChannels(73, 79);
    }
}
