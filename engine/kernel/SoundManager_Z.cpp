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
