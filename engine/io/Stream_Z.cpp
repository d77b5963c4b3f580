/*
 * Refuses every open and read, leaving state, file size and destination untouched.
 */
#include "engine/io/Stream_Z.h"

bool Stream_Z::Open(const char*)
{
    return false;
}

bool Stream_Z::Read(void*, uint32_t, uint32_t)
{
    return false;
}

void Stream_Z::Cancel()
{
}

void Stream_Z::Hook()
{
}
