/*
 * Acts as a save device that opens and reports ready but fails each write with code 9 and each
 * read with code 7. The async forms call the virtual WriteSave and ReadSave directly, so a
 * subclass that overrides just those two changes both forms, and the work finishes before the call
 * returns.
 */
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

int32_t SaveGame_Z::WriteSave(const char*, const void*, uint32_t)
{
    return kResultWriteFailed;
}

int32_t SaveGame_Z::WriteSaveAsync(const char* name, const void* data, uint32_t size)
{
    return WriteSave(name, data, size);
}

int32_t SaveGame_Z::ReadSave(const char*, void*, uint32_t)
{
    return kResultMissing;
}

int32_t SaveGame_Z::ReadSaveAsync(const char* name, void* buffer, uint32_t size)
{
    return ReadSave(name, buffer, size);
}

int32_t SaveGame_Z::CheckDevice()
{
    return 0;
}

void SaveGame_Z::SizeToKiB(int32_t bytes, int32_t& out)
{
    // The shift drops the remainder: 2047 bytes give 1.
    out = bytes >> 10;
}

uint32_t SaveGame_Z::ProtectedSize(uint32_t size)
{
    return size;
}
