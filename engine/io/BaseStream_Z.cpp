/*
 * Cancels a stream's operations when it is destroyed, and passes successful completions to hooks
 * that do nothing unless overridden.
 */
#include "engine/io/BaseStream_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"

BaseStream_Z::~BaseStream_Z()
{
    // Derived parts are already gone here, so a virtual call on the stream reaches the base
    // versions.
    if (gData.streamManager)
        gData.streamManager->Cancel(*this, true);
}

void BaseStream_Z::NotifyOpened(uint32_t fileSize, int32_t userValue)
{
    Opened(false, fileSize, userValue);
}

void BaseStream_Z::NotifyReadDone(uint32_t byteCount, int32_t userValue)
{
    ReadDone(false, byteCount, userValue);
}

void BaseStream_Z::Opened(bool, uint32_t, int32_t)
{
}

void BaseStream_Z::ReadDone(bool, uint32_t, int32_t)
{
}
