#include "engine/kernel/SaveGame_Z.h"

SaveGame_Z::~SaveGame_Z() = default;

void SaveGame_Z::Init()
{
}

bool SaveGame_Z::Open()
{
    return true;
}

void SaveGame_Z::Close()
{
}

uint32_t SaveGame_Z::GetFreeSpace()
{
    return kFreeSpace;
}

void SaveGame_Z::GetStatus(int32_t& outState, int32_t& outResult)
{
    outState = kStateReady;
    outResult = 0;
}

void SaveGame_Z::Update(float)
{
}

void SaveGame_Z::InstallFiles()
{
}
