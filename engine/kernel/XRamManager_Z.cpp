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

void XRamManager_Z::Release(uint16_t)
{
}

void XRamManager_Z::Free(void* block)
{
    std::free(block);
}
