/*
 * Passes messages between two pipes through queues in memory. SetPeer links one direction only, so
 * two-way traffic needs a call on each pipe, and the peer must stay alive while this one sends.
 */
#include "net/ComPipeDirect_Z.h"

#include <cstring>

ComPipeDirect_Z::ComPipeDirect_Z() : ComPipeMessage_Z(nullptr, 0) {}

unsigned ComPipeDirect_Z::SendMsg(const uint8_t* data, unsigned size)
{
    if (peer == nullptr || data == nullptr || size == 0)
        return 0;
    const uint16_t index = peer->receiveQueue.Take();
    if (index == 0)
        return 0;
    VoiceRecord& record = peer->receiveQueue[index];
    record.bytes.assign(data, data + size);
    record.desc.size = size;
    // Set after assign, which may move the bytes.
    record.desc.data = record.bytes.data();
    return size;
}

unsigned ComPipeDirect_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    const uint16_t oldest = receiveQueue.Tail();
    if (oldest == 0 || buffer == nullptr)
        return 0;
    const VoiceRecord& record = receiveQueue[oldest];
    // A message too large for the buffer stays at the tail and holds back those behind it.
    if (record.desc.size > capacity)
        return 0;
    const unsigned size = record.desc.size;
    std::memcpy(buffer, record.bytes.data(), size);
    receiveQueue.Free(oldest);
    return size;
}
