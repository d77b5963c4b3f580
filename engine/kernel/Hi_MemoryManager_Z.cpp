/*
 * Creates the single manager on first use; its update does nothing.
 */
#include "engine/kernel/Hi_MemoryManager_Z.h"

Hi_MemoryManager_Z& Hi_MemoryManager_Z::Get()
{
    static Hi_MemoryManager_Z manager;
    return manager;
}

void Hi_MemoryManager_Z::Update(float)
{
}
