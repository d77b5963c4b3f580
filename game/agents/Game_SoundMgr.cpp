/*
 * Keeps three separate records of sound: voices that callers hold by reference, a short history of
 * one-shot sounds, and ambient emitters tied to nodes. Voices and one-shots are only stored, while
 * emitters do start and stop sounds through their agents. Update drives the emitters from the
 * local player's position. The static pointer gives other code the manager that last made itself
 * current.
 */
#include "game/agents/Game_SoundMgr.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/SoundTrack.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"

namespace {

// An ambient loop is placed and attenuated on its node.
constexpr uint32_t kAmbientPlayFlags = SoundPlayFlag::kAttenuate;

void StopEmitterSound(Game_SoundMgr::AmbientEmitter& emitter)
{
    if (auto* agent = dynamic_cast<Agent_Z*>(emitter.agent.Get()))
        agent->StopSound(0);
    // Cleared even if the agent is gone, so the flag does not claim a sound that nothing can stop
    // any more.
    emitter.playing = 0;
}

} // namespace

Game_SoundMgr::~Game_SoundMgr()
{
    // The pointer is a raw one, so it must be dropped here or Current would return a destroyed
    // manager. A newer manager is left in place.
    if (current == this)
        current = nullptr;
}

void Game_SoundMgr::Init()
{
    ObjectGame_Z::Init();
    MakeCurrent();
}

Game_SoundMgr* Game_SoundMgr::Current()
{
    return current;
}

bool Game_SoundMgr::FindSound(SoundRequest& request, int32_t symbol) const
{
    if (symbol < 0)
        return false;
    request.symbol = symbol;
    return true;
}

bool Game_SoundMgr::PlayVoice(const SoundRequest& request, SoundVoiceRef* reference)
{
    for (int32_t slot = 0; slot < kVoiceCount; ++slot) {
        Voice& voice = voices[slot];
        if (voice.live != 0)
            continue;
        voice.request = request;
        // The live volume is a copy, so changing it on the voice leaves the stored request as it
        // was asked.
        voice.volume = request.volume;
        // Each play takes a new stamp, starting at 1. If slot 3 was played with stamp 7, stopped
        // and played again with stamp 8, a reference {3, 7} no longer finds a voice.
        voice.stamp = ++nextStamp;
        voice.live = 1;
        if (reference != nullptr)
            *reference = {slot, voice.stamp};
        return true;
    }
    if (reference != nullptr)
        *reference = SoundVoiceRef{};
    return false;
}

void Game_SoundMgr::PlaySound(const SoundRequest& request)
{
    ++shotCount;
    // Drops the oldest once 16 are kept, while the count goes on: after 20 sounds the count is 20
    // and the list holds the 5th to the 20th.
    if (lastShots.size() == kKeptShots)
        lastShots.erase(lastShots.begin());
    lastShots.push_back(request);
}

Game_SoundMgr::Voice* Game_SoundMgr::GetVoice(const SoundVoiceRef& reference)
{
    if (reference.slot < 0 || reference.slot >= kVoiceCount)
        return nullptr;
    Voice& voice = voices[reference.slot];
    return voice.live != 0 && voice.stamp == reference.stamp ? &voice : nullptr;
}

bool Game_SoundMgr::IsVoicePlaying(const SoundVoiceRef& reference) const
{
    // The cast is sound because GetVoice only reads; it lacks const because it hands out a voice
    // that can be changed.
    return const_cast<Game_SoundMgr*>(this)->GetVoice(reference) != nullptr;
}

void Game_SoundMgr::StopVoice(SoundVoiceRef& reference)
{
    // An outdated reference finds no voice, so it cannot stop the newer sound in the same slot.
    if (Voice* voice = GetVoice(reference))
        voice->live = 0;
    reference = SoundVoiceRef{};
}

float Game_SoundMgr::GetPlayerGatedLevel(const WeatherVolumeRecord& record) const
{
    return weatherGated != 0 ? 0.0f : record.level;
}

float Game_SoundMgr::GetPlayerGatedLevel(const SoundMixRecord& record) const
{
    return weatherGated != 0 ? 0.0f : record.e[0];
}

void Game_SoundMgr::AddEmitter(Handle_Z agent, Handle_Z node, float nearDistance, float farDistance)
{
    for (const AmbientEmitter& emitter : emitters)
        if (emitter.node == node)
            return;
    emitters.push_back({agent, node, nearDistance, farDistance, 0});
}

void Game_SoundMgr::RemoveEmitter(Handle_Z node)
{
    for (size_t i = 0; i < emitters.size(); ++i) {
        if (emitters[i].node != node)
            continue;
        // Must come before the erase, which drops the record of the agent to stop.
        if (emitters[i].playing != 0)
            StopEmitterSound(emitters[i]);
        emitters.erase(emitters.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void Game_SoundMgr::UpdateEmitters(const Vec3f& listener)
{
    for (AmbientEmitter& emitter : emitters) {
        auto* agent = dynamic_cast<Agent_Z*>(emitter.agent.Get());
        const auto* node = dynamic_cast<const Node_Z*>(emitter.node.Get());
        // An emitter whose agent or node is gone is passed over but stays in the list until
        // RemoveEmitter is called.
        if (agent == nullptr || node == nullptr)
            continue;
        // The far distance itself counts as near: with 50, a listener at 50 hears the loop and one
        // at 51 does not. The playing flag makes the sound start or stop only on a crossing, not
        // on each update.
        const bool near = (node->GetWorldMatrix().Translation() - listener).Length() <= emitter.farDistance;
        if (near && emitter.playing == 0) {
            uint32_t track = 0;
            agent->PlaySound(track, 0, kAmbientPlayFlags, nullptr);
            emitter.playing = 1;
        } else if (!near && emitter.playing != 0) {
            StopEmitterSound(emitter);
        }
    }
}

void Game_SoundMgr::Update(float)
{
    Vec3f listener;
    // Without a local player position the emitters are left as they are, so loops already playing
    // go on.
    if (!emitters.empty() && GetLocalPlayerPosition(listener))
        UpdateEmitters(listener);
}
