#include "game/agents/Game_SoundMgr.h"

Game_SoundMgr::~Game_SoundMgr()
{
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
        voice.volume = request.volume;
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
    return const_cast<Game_SoundMgr*>(this)->GetVoice(reference) != nullptr;
}

void Game_SoundMgr::StopVoice(SoundVoiceRef& reference)
{
    if (Voice* voice = GetVoice(reference))
        voice->live = 0;
    reference = SoundVoiceRef{};
}

float Game_SoundMgr::GetPlayerGatedLevel(const WeatherVolumeRecord& record) const
{
    return weatherGated != 0 ? 0.0f : record.level;
}
