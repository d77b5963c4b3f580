#include "engine/kernel/SoundManager_Z.h"

SoundManager_Z::~SoundManager_Z() = default;

bool SoundManager_Z::Init()
{
    return true;
}

void SoundManager_Z::Shutdown()
{
}

void SoundManager_Z::InitFrame()
{
}

void SoundManager_Z::Update(float)
{
}

void SoundManager_Z::StopAllSounds()
{
}

void SoundManager_Z::SetDialogPath(const char*)
{
}

void SoundManager_Z::ReloadDialogList()
{
}

void SoundManager_Z::SetMuteMask(uint32_t mask)
{
    muteMask = mask;
}

float SoundManager_Z::ClampVolume(float volume)
{
    // Written so that a NaN fails the first test and stores 0.
    if (!(volume > 0.0f))
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

void SoundManager_Z::SetFxVolume(float volume)
{
    fxVolume = ClampVolume(volume);
}

float SoundManager_Z::GetFxVolume()
{
    return fxVolume;
}

void SoundManager_Z::SetDialogVolume(float volume)
{
    dialogVolume = ClampVolume(volume);
}

float SoundManager_Z::GetDialogVolume()
{
    return dialogVolume;
}

void SoundManager_Z::SetMusicVolume(float volume)
{
    musicVolume = ClampVolume(volume);
}

float SoundManager_Z::GetMusicVolume()
{
    return musicVolume;
}

void SoundManager_Z::SetMasterLevel(float level)
{
    masterLevel = ClampVolume(level);
}

float SoundManager_Z::GetMasterLevel()
{
    return masterLevel;
}
