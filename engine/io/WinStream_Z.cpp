/*
 * Each request goes to the stream manager's queue and sets Busy only when the queue accepts it;
 * the Opened or ReadDone callback then settles the state to Idle or Failed.
 */
#include "engine/io/WinStream_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"

bool WinStream_Z::Open(const char* name)
{
    StreamManager_Z* manager = gData.streamManager;
    if (!manager || !manager->QueueOpen(true, name, *this, -1))
        return false;
    state = State::Busy;
    return true;
}

bool WinStream_Z::Read(void* destination, uint32_t firstSector, uint32_t sectorCount)
{
    StreamManager_Z* manager = gData.streamManager;
    // Multiplied in 64 bits because 2,097,152 sectors already make 2^32 bytes, one more than the
    // queue's 32-bit count can hold; such a read is refused.
    const uint64_t bytes = static_cast<uint64_t>(sectorCount) * kSectorBytes;
    if (!manager || bytes > 0xFFFFFFFFull)
        return false;
    // Sector 0x1000001 wraps to sector 1, so its offset is 2,048.
    const uint64_t offset = static_cast<uint64_t>(firstSector & kSectorMask) * kSectorBytes;
    if (!manager->QueueRead(*this, destination, offset, static_cast<uint32_t>(bytes), -1))
        return false;
    state = State::Busy;
    return true;
}

void WinStream_Z::Cancel()
{
    if (StreamManager_Z* manager = gData.streamManager)
        manager->Cancel(*this, true);
    state = State::Idle;
}

void WinStream_Z::Opened(bool failed, uint32_t size, int32_t)
{
    if (failed) {
        state = State::Failed;
        errorFlag = 1;
        return;
    }
    fileSize = size;
    state = State::Idle;
    errorFlag = 0;
}

void WinStream_Z::ReadDone(bool failed, uint32_t, int32_t)
{
    state = failed ? State::Failed : State::Idle;
    errorFlag = failed ? 1 : 0;
}
