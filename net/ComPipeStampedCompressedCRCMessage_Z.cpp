/*
 * Numbers each outgoing packet with a leading byte and estimates losses from jumps in the numbers
 * received, passing the rest to the checksum layer below.
 */
#include "net/ComPipeStampedCompressedCRCMessage_Z.h"

#include <cstring>

unsigned ComPipeStampedCompressedCRCMessage_Z::SendMsg(const uint8_t* data, unsigned size)
{
    if (size == 0 || data == nullptr || size + 1 > kBufferSize)
        return 0;
    ++lastSentStamp;
    uint8_t packet[kBufferSize];
    packet[0] = lastSentStamp;
    std::memcpy(packet + 1, data, size);
    return ComPipeCompressedCRCMessage_Z::SendMsg(packet, size + 1);
}

unsigned ComPipeStampedCompressedCRCMessage_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    uint8_t packet[kBufferSize];
    const unsigned size = ComPipeCompressedCRCMessage_Z::RecvMsg(packet, kBufferSize);
    // The comparison includes the stamp, so 10 payload bytes need a capacity of 11.
    if (size == 0 || size < 2 || size > capacity || buffer == nullptr)
        return 0;
    const uint8_t stamp = packet[0];
    const uint8_t expected = static_cast<uint8_t>(lastReceivedStamp + 1);
    // Subtraction wraps at 256: after stamp 255 the expected one is 0, and receiving 2 gives a gap
    // of 2.
    unsigned gap = static_cast<uint8_t>(stamp - expected);
    if (gap > kMaxGap)
        gap = kMaxGap;
    if (firstPacket)
        firstPacket = false;
    else
        lostPackets += gap;
    lastReceivedStamp = stamp;
    std::memcpy(buffer, packet + 1, size - 1);
    return size - 1;
}
