/*
 * Acts as a manager with no sound memory behind it: allocations give kNoRecord, lookups give null
 * or 0, and record calls change nothing.
 */
#include "engine/kernel/XRamManager_Z.h"

#include <cstdlib>

XRamManager_Z::~XRamManager_Z() = default;

bool XRamManager_Z::Init()
{
    return true;
}

void XRamManager_Z::Shutdown()
{
}

void XRamManager_Z::Update(float)
{
}

uint32_t XRamManager_Z::GetUsedBytes()
{
    return 0;
}

uint16_t XRamManager_Z::Alloc(uint32_t, Handle_Z, uint32_t)
{
    return kNoRecord;
}

uint8_t* XRamManager_Z::GetAddress(uint16_t)
{
    return nullptr;
}

uint32_t XRamManager_Z::GetSize(uint16_t)
{
    return 0;
}

void XRamManager_Z::Free(uint16_t)
{
}

void XRamManager_Z::SetLastUse(uint16_t, uint32_t)
{
}

uint8_t* XRamManager_Z::CopyOut(uint16_t)
{
    return nullptr;
}

// Works apart from the records: it takes plain heap memory from the malloc family, and null is
// harmless.
void XRamManager_Z::Free(void* block)
{
    std::free(block);
}

void XRamManager_Z::CopyToSound(uint8_t*, const uint8_t*, uint32_t)
{
}

void XRamManager_Z::CopyFromSound(const uint8_t*, uint8_t*, uint32_t)
{
}
